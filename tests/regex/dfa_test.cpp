// The lazy DFA: the same successive matches as the simulation of all paths
// whatever its cache budget, within that budget, clearing and giving up
// where the budget is too small for the text.
#include "regex/dfa.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "regex/linear_matches.h"
#include "regex/linear_regex.h"
#include "settings/texts.h"

namespace brisko {
namespace {

using Bounds = std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>>;

Bounds allMatches(const LinearRegex& linear, const std::string& text) {
  Bounds found;
  LinearMatches matches(linear, text.data(), text.data() + text.size());
  const char* first = nullptr;
  const char* last = nullptr;
  while (matches.next(&first, &last)) found.emplace_back(first - text.data(), last - text.data());
  return found;
}

// Statuses with links of every form, many times over.
std::string linkText() {
  const char* const pieces[] = {"see www.abc.xy now ",
                                "HTTP://WWW.ABC.XY/Q i http:\\\\x.pl ",
                                "jan.kowalski@poczta.pl, a.b ",
                                "ftp://files.xy/a <b>x.pl</b> >y@z.com ",
                                "kino.pl:8080/seans?x=1&y=\xb9\r\n",
                                "x@x@x@x@ abc.pl a.b.c.d.e.f-g_h.info. ",
                                "1.2.3.4:80 a_b.c-d.xyz\f"};
  std::string text;
  for (int round = 0; round < 40; ++round) {
    for (const char* piece : pieces) text += piece;
    text += std::to_string(round) + ".example.org/" + std::to_string(round * 7) + " ";
  }
  return text;
}

// Pseudo-random "a" and "b": against a[ab]{18}c nearly every byte leads to
// a state not seen before.
std::string thrashingText(std::size_t size) {
  std::string text;
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    text += (x >> 16) & 1 ? 'a' : 'b';
  }
  return text + "a" + std::string(18, 'b') + "c";
}

TEST(Dfa, SameMatchesAsTheSimulationWithinItsBudget) {
  struct Case {
    const char* name;
    std::string source;
    std::string text;
    std::size_t budget;
    bool clears;   // the cache must be cleared at least once
    bool givesUp;  // at least one search must give up
  };
  const std::string links = linkText();
  const std::string thrash = thrashingText(6000);
  const Case cases[] = {
      {"default, default budget", texts::kDefaultRegex, links, regex::kDfaCacheBudget, false,
       false},
      {"default, clearing", texts::kDefaultRegex, links, 6144, true, false},
      {"default, giving up", texts::kDefaultRegex, links, 1024, true, true},
      {"default, no room for two states", texts::kDefaultRegex, links, 200, false, true},
      {"default, no room at all", texts::kDefaultRegex, links, 64, false, true},
      {"thrashing, default budget", "a[ab]{18}c", thrash, regex::kDfaCacheBudget, true, true},
      {"thrashing, (?i), smaller budget", "(?i)a[ab]{18}c", thrash, 16384, true, true},
      // Two paths into one step: each state lists it once, so a few states serve.
      {"one step by two paths", "[ab]*[ab]*c|a", thrash, regex::kDfaCacheBudget, false, false},
  };
  for (const Case& c : cases) {
    const auto simulation = LinearRegex::compile(c.source, 0);
    const auto dfa = LinearRegex::compile(c.source, c.budget);
    ASSERT_NE(simulation, nullptr) << c.name;
    ASSERT_NE(dfa, nullptr) << c.name;
    ASSERT_EQ(simulation->forwardDfa(), nullptr) << c.name;
    const Bounds expected = allMatches(*simulation, c.text);
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(allMatches(*dfa, c.text), expected) << c.name;
    const regex::Dfa& forward = *dfa->forwardDfa();
    const regex::Dfa& reverse = *dfa->reverseDfa();
    EXPECT_EQ(forward.stats().clears + reverse.stats().clears > 0, c.clears) << c.name;
    EXPECT_EQ(forward.stats().gaveUp + reverse.stats().gaveUp > 0, c.givesUp) << c.name;
    EXPECT_EQ(forward.stats().statesMade > 0, forward.cacheBytes() > 0) << c.name;
    if (!c.clears) {
      EXPECT_LT(forward.stats().statesMade, 200u) << c.name;
    }
    // Searches counted, and no more giving up than searching: the forward
    // machine searches once for each match and once more at the end, the
    // reverse one for each match the forward one found without giving up.
    EXPECT_EQ(forward.stats().searches, expected.size() + 1) << c.name;
    EXPECT_LE(forward.stats().gaveUp, forward.stats().searches) << c.name;
    EXPECT_LE(reverse.stats().searches, expected.size()) << c.name;
    if (forward.stats().gaveUp == 0) {
      EXPECT_EQ(reverse.stats().searches, expected.size()) << c.name;
    }
    EXPECT_LE(reverse.stats().gaveUp, reverse.stats().searches) << c.name;
    EXPECT_LE(forward.cacheBytes(), c.budget) << c.name;
    EXPECT_LE(reverse.cacheBytes(), c.budget) << c.name;
    // Searched again with the cache as the first pass left it.
    EXPECT_EQ(allMatches(*dfa, c.text), expected) << c.name << ", again";
  }
}

// The forward machine stops reading where the simulation does, so that the
// successive searches' read budget is spent alike.
TEST(Dfa, StopsReadingWhereTheSimulationStops) {
  const std::pair<const char*, const char*> cases[] = {
      {texts::kDefaultRegex, "x@x@x@x@ abc.pl and more text after it"},
      {"a\\S*@|a", "aaaaaaaaaa@ b aaa"},
      {"(?:\\S*@)?", "xxxx x@x@ xx@"},
      {"\\bab\\b|$", "ab abc\r\nab"},
      {"x*", "xxxyxx"},
  };
  for (const auto& [source, text] : cases) {
    const auto simulation = LinearRegex::compile(source, 0);
    const auto dfa = LinearRegex::compile(source);
    const char* const end = text + std::char_traits<char>::length(text);
    for (const char* start = text; start <= end; ++start) {
      const char* expected[3] = {};
      const char* actual[3] = {};
      const bool found = simulation->search(start, end, &expected[0], &expected[1], &expected[2]);
      ASSERT_EQ(dfa->search(start, end, &actual[0], &actual[1], &actual[2]), found) << source;
      if (!found) expected[0] = expected[1] = actual[0] = actual[1] = nullptr;
      EXPECT_EQ(std::vector<const char*>(actual, actual + 3),
                std::vector<const char*>(expected, expected + 3))
          << source << " from " << (start - text);
    }
  }
}

}  // namespace
}  // namespace brisko
