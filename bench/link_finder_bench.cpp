// Benchmarks of the link finders on a corpus of Polish statuses.
//
// The corpus group reads every status of the corpus (makeStatusCorpus():
// 1000 statuses, 676 KB) once an iteration, so their MB/s figures from one
// run give the ratios (N: at most 10 links a status, as the plug-in asks, or
// 0 for no limit):
//   Corpus/LowerCase             a lower-case copy of each status (toLowerAscii)
//   Corpus/AuthorScanner/10      the author's scanner (at most 2x LowerCase's time)
//   Corpus/RegexFinder/N         the regular-expression finder, default expression
//   Corpus/RegexFinderLibrary/10 the same finder searching with the library alone
//   Corpus/BoostSearch/10        Boost.Regex's searches alone, no bound
//   Corpus/Re2/N                 RE2's searches alone
// The search benchmarks take the successive matches as the finder does
// (takeMatches below) but store nothing; the finder also classifies and
// stores each link. Before RE2's first timed run its links are checked
// against the finder's over the corpus, with either limit (re2Check below).
//
// Pairs to compare on statuses of up to 256 bytes:
//   RegexSearchLoop        vs RegexFinderFindLinks     (finder: at most 1.5x)
//   RegexSearchLoop        vs LinearSearchLoop         (the two matchers alone)
//   RegexFinderFindLinks/library vs /linear            (linear: at most 1.2x)
//   RegexSearchLoopCompile shows what keeping the compiled expression saves.
// The finder searches with the linear-time matcher whenever it takes the
// expression; "library" runs it on the default expression followed by an
// empty comment "(?#)", which means the same to the library but which only
// the library takes, so the finder searches as it did with the library alone.
// Worst cases: "x@x@..." for the default expression (both ways; at most 30x
// a benign 4 KiB status, and 64 KiB at most 20x 4 KiB), the worst-case table
// of five kinds of expression (the hostile status at most 30x the benign one
// of the same size) beside Boost.Regex alone on the benign status, and texts
// that make the scanner test a prefix, or store a link, at almost every byte.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <re2/re2.h>
#include <boost/regex.hpp>

#include "bench/status_corpus.h"
#include "links/author_scanner.h"
#include "links/link_forms.h"
#include "links/link_front.h"
#include "links/regex_scanner.h"
#include "regex/linear_regex.h"
#include "settings/link_settings.h"
#include "settings/texts.h"

namespace brisko::bench {
namespace {

const std::vector<std::string>& corpus() {
  static const std::vector<std::string> statuses = makeStatusCorpus(20240611, 1000);
  return statuses;
}

// Statuses as they usually are: up to 256 bytes.
const std::vector<std::string>& typicalStatuses() {
  static const std::vector<std::string> statuses = shortStatuses(corpus(), 256);
  return statuses;
}

LinkSettings registeredSettings() {
  LinkSettings settings;
  settings.linkCount = 10;
  settings.extraChars = texts::kRegisteredExtraChars;
  settings.regexSource = texts::kDefaultRegex;
  return settings;
}

// The default expression as the finder searches it: 0 with the library alone
// (an empty comment only the library takes), 1 with the linear-time matcher.
LinkSettings finderSettings(std::int64_t linear) {
  LinkSettings settings = registeredSettings();
  if (linear == 0) settings.regexSource += "(?#)";
  return settings;
}

void setFinderLabel(benchmark::State& state, std::int64_t linear) {
  state.SetLabel(linear != 0 ? "linear" : "library");
}

// The most links a status for a benchmark argument: 0 means no limit.
std::int32_t linkLimit(std::int64_t argument) {
  return argument == 0 ? std::numeric_limits<std::int32_t>::max()
                       : static_cast<std::int32_t>(argument);
}

void setCorpusCounters(benchmark::State& state, const std::vector<std::string>& statuses) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(totalBytes(statuses)));
  state.counters["statuses"] = static_cast<double>(statuses.size());
}

void setLinksCounter(benchmark::State& state, std::size_t links) {
  state.counters["links"] = static_cast<double>(links) / static_cast<double>(state.iterations());
}

// findLinks over every status of `statuses`, up to `maxCount` links a call;
// with `freshStrings` each call first drops the spare strings, so it frees
// the strings of the entries it removes and allocates afresh for new ones.
template <class Finder>
void findLinksOver(benchmark::State& state, Finder& finder, const LinkSettings& settings,
                   const std::vector<std::string>& statuses, std::int32_t maxCount = 10,
                   bool freshStrings = false) {
  FoundLinks found;
  std::size_t links = 0;
  for (auto _ : state) {
    for (const std::string& status : statuses) {
      if (freshStrings) found.spareStrings.clear();
      finder.findLinks(settings, status, maxCount, found);
      links += found.displayLinks.size();
    }
  }
  benchmark::DoNotOptimize(links);
  setCorpusCounters(state, statuses);
  setLinksCounter(state, links);
}

// --- successive matches as the finder takes them ---------------------------

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Bytes of the prefixes the finder recognises at the start of match `m`:
// "http://" or "http:\\", then "www.", in any letter case.
std::size_t prefixLength(std::string_view m) {
  const std::size_t http = detail::hasHttpPrefix(m.data(), m.size()) ? kHttpPrefixLength : 0;
  return http + (detail::hasWwwPrefix(m.data() + http, m.size() - http) ? kWwwPrefixLength : 0);
}

// Calls onMatch for each match of `text` that the finder takes, in order,
// until `maxCount` were taken, and returns how many were (the rule of
// takeLinks and forEachLink in links/regex_scanner.cpp). `search(begin, end,
// &matchBegin, &matchEnd)` searches [begin, end) with `begin` taken as the
// beginning of the text. Each search begins where the previous match ended,
// or one byte further after an empty match (after one at the end there is
// none); empty matches and matches that are nothing but their prefixes are
// not taken.
template <class Search, class OnMatch>
std::size_t takeMatches(std::string_view text, std::size_t maxCount, Search&& search,
                        OnMatch&& onMatch) {
  if (text.empty()) return 0;  // an empty match is never taken
  const char* position = text.data();
  const char* const end = text.data() + text.size();
  const char* matchBegin = nullptr;
  const char* matchEnd = nullptr;
  std::size_t taken = 0;
  while (taken < maxCount && search(position, end, &matchBegin, &matchEnd)) {
    if (matchBegin == matchEnd) {
      if (matchEnd == end) break;
      position = matchEnd + 1;
      continue;
    }
    position = matchEnd;
    const std::string_view match(matchBegin, static_cast<std::size_t>(matchEnd - matchBegin));
    if (match.size() == prefixLength(match)) continue;
    onMatch(match);
    ++taken;
  }
  return taken;
}

constexpr auto kIgnoreMatch = [](std::string_view) {};

// Boost.Regex's searches with the default match flags, without the finder's
// bound on their work.
std::size_t boostMatches(const boost::regex& expression, std::string_view text,
                         std::size_t maxCount) {
  boost::cmatch match;
  return takeMatches(
      text, maxCount,
      [&](const char* begin, const char* end, const char** matchBegin, const char** matchEnd) {
        if (!boost::regex_search(begin, end, match, expression)) return false;
        *matchBegin = match[0].first;
        *matchEnd = match[0].second;
        return true;
      },
      kIgnoreMatch);
}

// The linear-time matcher's searches, one LinearRegex::search a match.
std::size_t linearMatches(const LinearRegex& expression, std::string_view text,
                          std::size_t maxCount) {
  return takeMatches(
      text, maxCount,
      [&](const char* begin, const char* end, const char** matchBegin, const char** matchEnd) {
        return expression.search(begin, end, matchBegin, matchEnd);
      },
      kIgnoreMatch);
}

// RE2's searches: each one on the rest of the text as a text of its own.
template <class OnMatch = decltype(kIgnoreMatch)>
std::size_t re2Matches(const re2::RE2& expression, std::string_view text, std::size_t maxCount,
                       const OnMatch& onMatch = kIgnoreMatch) {
  re2::StringPiece match;
  return takeMatches(
      text, maxCount,
      [&](const char* begin, const char* end, const char** matchBegin, const char** matchEnd) {
        const re2::StringPiece rest(begin, static_cast<std::size_t>(end - begin));
        if (!expression.Match(rest, 0, rest.size(), re2::RE2::UNANCHORED, &match, 1)) return false;
        *matchBegin = match.data();
        *matchEnd = match.data() + match.size();
        return true;
      },
      onMatch);
}

// The default expression for RE2: Perl syntax as the finder reads it, each
// byte a character (Latin-1), so that "\w", "\s", "\d" and "\b" take ASCII
// bytes alone. RE2's "\s" leaves out the vertical tab 0x0B, which the
// library's takes (the corpus has none); every other byte is classified as
// the library classifies it here (the C library's "C" locale).
re2::RE2::Options re2Options() {
  re2::RE2::Options options;
  options.set_encoding(re2::RE2::Options::EncodingLatin1);
  return options;
}

// The two entries (LinkCandidate, open form) the finder stores for match
// `m`, by its classification (links/regex_scanner.h).
std::pair<std::string, std::string> finderEntries(std::string_view m) {
  const bool http = detail::hasHttpPrefix(m.data(), m.size());
  const std::size_t prefixes = prefixLength(m);
  const bool www = prefixes > (http ? kHttpPrefixLength : 0);
  const LinkKind kind = http ? (www ? LinkKind::kHttpWww : LinkKind::kHttp)
                             : (www ? LinkKind::kWww : LinkKind::kOther);
  const bool opensAsMatch = http || (!www && detail::hasHttpsPrefix(m.data(), m.size()));
  std::string candidate(1, kindDigit(kind));
  candidate += toLowerAscii(m.substr(prefixes));
  std::string open = opensAsMatch ? std::string() : std::string(kHttpPrefix);
  open += m;
  return {std::move(candidate), std::move(open)};
}

// `text` with its bytes from 0x80 up and its control bytes as "\xNN".
std::string escaped(std::string_view text) {
  std::string result;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      result += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byte));
      result += hex;
    }
  }
  return result;
}

// Whether RE2 finds the finder's links in every status of the corpus, with
// at most 10 links a status and with no limit: the same entries in the same
// order.
struct Re2Check {
  bool compiled = false;
  std::size_t links = 0;      // the finder's, both limits together
  std::size_t differing = 0;  // statuses with other links, both limits together
};

Re2Check checkRe2() {
  Re2Check check;
  const re2::RE2 expression(texts::kDefaultRegex, re2Options());
  check.compiled = expression.ok();
  if (!check.compiled) return check;
  const LinkSettings settings = registeredSettings();
  RegexScanner finder;
  FoundLinks found;
  for (const std::int32_t limit : {10, 0}) {
    for (std::size_t i = 0; i < corpus().size(); ++i) {
      const std::string& status = corpus()[i];
      finder.findLinks(settings, status, linkLimit(limit), found);
      std::vector<std::string> candidates;
      std::vector<std::string> opens;
      re2Matches(expression, status, static_cast<std::size_t>(linkLimit(limit)),
                 [&](std::string_view match) {
                   auto entries = finderEntries(match);
                   candidates.push_back(std::move(entries.first));
                   opens.push_back(std::move(entries.second));
                 });
      check.links += found.displayLinks.size();
      if (candidates == found.displayLinks && opens == found.openLinks) continue;
      if (++check.differing <= 10) {
        std::fprintf(stderr,
                     "RE2 and the finder differ in status %zu (limit %d): %zu and %zu links\n", i,
                     static_cast<int>(limit), opens.size(), found.openLinks.size());
        for (std::size_t k = 0; k < opens.size() || k < found.openLinks.size(); ++k) {
          const bool both = k < opens.size() && k < found.openLinks.size();
          if (both && opens[k] == found.openLinks[k] && candidates[k] == found.displayLinks[k]) {
            continue;
          }
          std::fprintf(stderr, "  link %zu: RE2 \"%s\", finder \"%s\"\n", k + 1,
                       k < opens.size() ? escaped(opens[k]).c_str() : "none",
                       k < found.openLinks.size() ? escaped(found.openLinks[k]).c_str() : "none");
        }
      }
    }
  }
  return check;
}

const Re2Check& re2Check() {
  static const Re2Check check = checkRe2();
  return check;
}

// countMatches(status) over every status of `statuses`.
template <class CountMatches>
void searchOver(benchmark::State& state, const std::vector<std::string>& statuses,
                CountMatches&& countMatches) {
  std::size_t matches = 0;
  for (auto _ : state) {
    for (const std::string& status : statuses) matches += countMatches(status);
  }
  benchmark::DoNotOptimize(matches);
  setCorpusCounters(state, statuses);
  setLinksCounter(state, matches);
}

// --- the whole corpus --------------------------------------------------------

void CorpusLowerCase(benchmark::State& state) {
  const auto& statuses = corpus();
  for (auto _ : state) {
    for (const std::string& status : statuses) {
      std::string folded = toLowerAscii(status);
      benchmark::DoNotOptimize(folded.data());
    }
  }
  setCorpusCounters(state, statuses);
}
BENCHMARK(CorpusLowerCase)->Name("Corpus/LowerCase")->Unit(benchmark::kMicrosecond);

void CorpusAuthorScanner(benchmark::State& state) {
  AuthorScanner scanner;
  findLinksOver(state, scanner, registeredSettings(), corpus(), linkLimit(state.range(0)));
}
BENCHMARK(CorpusAuthorScanner)
    ->Name("Corpus/AuthorScanner")
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

void CorpusRegexFinder(benchmark::State& state) {
  RegexScanner scanner;
  findLinksOver(state, scanner, finderSettings(1), corpus(), linkLimit(state.range(0)));
}
BENCHMARK(CorpusRegexFinder)
    ->Name("Corpus/RegexFinder")
    ->Arg(10)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

void CorpusRegexFinderLibrary(benchmark::State& state) {
  RegexScanner scanner;
  findLinksOver(state, scanner, finderSettings(0), corpus(), linkLimit(state.range(0)));
}
BENCHMARK(CorpusRegexFinderLibrary)
    ->Name("Corpus/RegexFinderLibrary")
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

void CorpusBoostSearch(benchmark::State& state) {
  const boost::regex expression(texts::kDefaultRegex);
  const auto maxCount = static_cast<std::size_t>(linkLimit(state.range(0)));
  searchOver(state, corpus(),
             [&](const std::string& status) { return boostMatches(expression, status, maxCount); });
}
BENCHMARK(CorpusBoostSearch)->Name("Corpus/BoostSearch")->Arg(10)->Unit(benchmark::kMicrosecond);

void CorpusRe2(benchmark::State& state) {
  const Re2Check& check = re2Check();
  if (!check.compiled) {
    state.SkipWithError("RE2 does not take the default expression");
    return;
  }
  const re2::RE2 expression(texts::kDefaultRegex, re2Options());
  const auto maxCount = static_cast<std::size_t>(linkLimit(state.range(0)));
  searchOver(state, corpus(),
             [&](const std::string& status) { return re2Matches(expression, status, maxCount); });
  state.counters["differing"] = static_cast<double>(check.differing);
  state.SetLabel(check.differing == 0 ? "the finder's links"
                                      : "links differ from the finder's (see standard error)");
}
BENCHMARK(CorpusRe2)->Name("Corpus/Re2")->Arg(10)->Arg(0)->Unit(benchmark::kMicrosecond);

// --- the author's scanner --------------------------------------------------

// The same without spare strings: each call frees the strings of the entries
// it removes and allocates afresh for new ones.
void AuthorScannerFindLinksNoSpare(benchmark::State& state) {
  AuthorScanner scanner;
  findLinksOver(state, scanner, registeredSettings(), corpus(), 10, true);
}
BENCHMARK(AuthorScannerFindLinksNoSpare);

// Through the front, as the menu asks.
void CollectLinksAuthor(benchmark::State& state) {
  const auto& statuses = corpus();
  const LinkSettings settings = registeredSettings();
  LinkFront front;
  for (auto _ : state) {
    for (const std::string& status : statuses) {
      front.collectLinks(settings, status, settings.linkCount);
      benchmark::DoNotOptimize(front.found().displayLinks.data());
    }
  }
  setCorpusCounters(state, statuses);
}
BENCHMARK(CollectLinksAuthor);

void AuthorScannerFindFirstLink(benchmark::State& state) {
  const auto& statuses = corpus();
  const LinkSettings settings = registeredSettings();
  AuthorScanner scanner;
  for (auto _ : state) {
    for (const std::string& status : statuses) {
      std::string first = scanner.findFirstLink(settings, status);
      benchmark::DoNotOptimize(first.data());
    }
  }
  setCorpusCounters(state, statuses);
}
BENCHMARK(AuthorScannerFindFirstLink);

// --- the regular-expression finder ----------------------------------------

// The searches the finder makes, without classifying or storing anything.
void RegexSearchLoop(benchmark::State& state) {
  const boost::regex expression(texts::kDefaultRegex);
  searchOver(state, typicalStatuses(),
             [&](const std::string& status) { return boostMatches(expression, status, 10); });
}
BENCHMARK(RegexSearchLoop);

// The same searches with the linear-time matcher.
void LinearSearchLoop(benchmark::State& state) {
  const auto expression = LinearRegex::compile(texts::kDefaultRegex);
  if (!expression) {
    state.SkipWithError("the default expression is not taken");
    return;
  }
  searchOver(state, typicalStatuses(),
             [&](const std::string& status) { return linearMatches(*expression, status, 10); });
}
BENCHMARK(LinearSearchLoop);

// Compiling the default expression for the linear-time matcher (the finder
// does it once per change of the expression).
void LinearCompile(benchmark::State& state) {
  for (auto _ : state) {
    auto expression = LinearRegex::compile(texts::kDefaultRegex);
    benchmark::DoNotOptimize(expression.get());
  }
}
BENCHMARK(LinearCompile)->Unit(benchmark::kMicrosecond);

void RegexFinderFindLinks(benchmark::State& state) {
  RegexScanner scanner;
  findLinksOver(state, scanner, finderSettings(state.range(0)), typicalStatuses());
  setFinderLabel(state, state.range(0));
}
BENCHMARK(RegexFinderFindLinks)->Arg(0)->Arg(1);

// The same loop, compiling the expression for every status.
void RegexSearchLoopCompile(benchmark::State& state) {
  searchOver(state, typicalStatuses(), [](const std::string& status) {
    const boost::regex expression(texts::kDefaultRegex);
    return boostMatches(expression, status, 10);
  });
}
BENCHMARK(RegexSearchLoopCompile);

// --- worst cases ------------------------------------------------------------

std::string repeated(const std::string& piece, std::size_t length) {
  std::string text;
  while (text.size() < length) text += piece;
  text.resize(length);
  return text;
}

// `finder` on one text, up to `maxCount` links a call; reports the bytes
// read and the links found. A first call before the timed ones compiles the
// expression, so that even a single timed call is one event alone.
template <class Finder>
void runFinder(benchmark::State& state, Finder& finder, const LinkSettings& settings,
               const std::string& text, std::int32_t maxCount = 10) {
  FoundLinks found;
  finder.findLinks(settings, text, maxCount, found);
  for (auto _ : state) {
    finder.findLinks(settings, text, maxCount, found);
    benchmark::DoNotOptimize(found.displayLinks.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.counters["links"] = static_cast<double>(found.displayLinks.size());
}

void runRegexFinder(benchmark::State& state, const LinkSettings& settings,
                    const std::string& text) {
  RegexScanner scanner;
  runFinder(state, scanner, settings, text);
}

// The finder on one text; range(1) chooses the matcher (0 the library alone,
// 1 linear).
void findLinksIn(benchmark::State& state, const std::string& text) {
  const LinkSettings settings = finderSettings(state.range(1));
  runRegexFinder(state, settings, text);
  setFinderLabel(state, state.range(1));
}

// "x@x@...": the optional user part of the default expression is tried from
// every word boundary to every later "@". The library's searches are stopped
// by their work bound (and find nothing); the linear-time matcher reads the
// text once.
void RegexFinderWorstCase(benchmark::State& state) {
  findLinksIn(state, repeated("x@", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(RegexFinderWorstCase)
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RegexFinderWorstCase)->Args({65536, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RegexFinderWorstCase)->Args({65536, 1})->Unit(benchmark::kMillisecond);

// A benign status of 4 KiB: statuses of the corpus one after another.
void RegexFinderBenign4K(benchmark::State& state) {
  std::string text;
  for (const std::string& status : corpus()) {
    if (text.size() >= 4096) break;
    text += status;
    text += ' ';
  }
  text.resize(4096);
  findLinksIn(state, text);
}
BENCHMARK(RegexFinderBenign4K)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

// The worst-case table: one menu event (findLinks, at most 10 links) for five
// kinds of expression, each on a benign status (statuses of the corpus one
// after another) and on a hostile one, of 4 KiB and 64 KiB. The hostile case
// should cost at most 30 times the benign one of the same size and
// expression (the benign status is read to its end too). range(0) chooses
// the expression:
//   0 the default expression,
//   1 "(?i)" followed by the default expression,
//   2 an expression that matches the empty string, "(?:\S*@)?",
//   3 one the linear-time matcher leaves to the library (a look-ahead
//     before the default expression),
//   4 "a[ab]{18}c": through "a" and "b" bytes in no order, a search's
//     state after each byte is which of the last 19 bytes were "a", one of
//     2^19, so an automaton that caches its states meets a new one at
//     almost every byte;
// range(1) the size, range(2) 0 benign, 1 hostile ("x@x@..." for 0, 1 and 3,
// "xxx..." for 2, pseudo-random "a" and "b" bytes for 4).
// Each size's rows follow its yardstick row, "WorstCaseTable/yardstick/SIZE":
// Boost.Regex alone searching the default expression through the benign
// status (WorstCaseYardstick), a time that does not move when the finder
// gets faster.
constexpr std::int64_t kTableExpressions = 5;

std::string tableExpression(std::int64_t which) {
  const std::string standard = texts::kDefaultRegex;
  switch (which) {
    case 1:
      return "(?i)" + standard;
    case 2:
      return "(?:\\S*@)?";
    case 3:
      return "(?=\\S)" + standard;
    case 4:
      return "a[ab]{18}c";
    default:
      return standard;
  }
}

// `length` bytes, each "a" or "b" by a fixed pseudo-random sequence
// (std::mt19937's is the same with every standard library).
std::string randomAb(std::size_t length) {
  std::mt19937 random(20240611u);
  std::string text(length, 'a');
  for (char& c : text) {
    if ((random() & 0x80000000u) != 0) c = 'b';
  }
  return text;
}

// Ordinary text that a search must read to its end: statuses of the corpus
// one after another, with ".", "@" and ":" made spaces (no links) but in the
// last 512 bytes, which keep their links.
std::string benignStatus(std::size_t length) {
  std::string text;
  while (text.size() < length) {
    for (const std::string& status : corpus()) {
      if (text.size() >= length) break;
      text += status;
      text += ' ';
    }
  }
  text.resize(length);
  for (std::size_t i = 0; i + 512 < length; ++i) {
    if (text[i] == '.' || text[i] == '@' || text[i] == ':') text[i] = ' ';
  }
  return text;
}

std::string hostileStatus(std::int64_t which, std::size_t length) {
  switch (which) {
    case 2:
      return repeated("x", length);
    case 4:
      return randomAb(length);
    default:
      return repeated("x@", length);
  }
}

void WorstCaseTable(benchmark::State& state) {
  static const char* const kNames[kTableExpressions] = {"default", "(?i)default", "nullable",
                                                        "library", "a[ab]{18}c"};
  const auto which = state.range(0);
  const auto size = static_cast<std::size_t>(state.range(1));
  const bool hostile = state.range(2) != 0;
  const std::string text = hostile ? hostileStatus(which, size) : benignStatus(size);
  LinkSettings settings = registeredSettings();
  settings.regexSource = tableExpression(which);
  runRegexFinder(state, settings, text);
  state.SetLabel(std::string(kNames[which]) + (hostile ? " hostile" : " benign"));
}

// The yardstick of range(0) bytes: Boost.Regex's searches alone (no bound,
// no limit on the links), the successive matches as the finder takes them,
// with the default expression through the benign status.
void WorstCaseYardstick(benchmark::State& state) {
  const std::string text = benignStatus(static_cast<std::size_t>(state.range(0)));
  const boost::regex expression(texts::kDefaultRegex);
  std::size_t links = 0;
  for (auto _ : state) {
    links = boostMatches(expression, text, kNoLimit);
    benchmark::DoNotOptimize(links);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.counters["links"] = static_cast<double>(links);
  state.SetLabel("Boost.Regex alone, default benign");
}

// The table's rows of one size, each expression's benign row followed by its
// hostile one.
template <std::int64_t kSize>
void tableRows(benchmark::internal::Benchmark* rows) {
  for (std::int64_t which = 0; which < kTableExpressions; ++which) {
    rows->Args({which, kSize, 0})->Args({which, kSize, 1});
  }
}
BENCHMARK(WorstCaseYardstick)
    ->Name("WorstCaseTable/yardstick")
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WorstCaseTable)->Apply(tableRows<4096>)->Unit(benchmark::kMillisecond);
BENCHMARK(WorstCaseYardstick)
    ->Name("WorstCaseTable/yardstick")
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WorstCaseTable)->Apply(tableRows<65536>)->Unit(benchmark::kMillisecond);

// The scanner on 64 KiB texts: a prefix test at nearly every byte, an empty
// link at every eighth byte, and a stored link every six bytes with the
// maximum set to the largest stored value.
void AuthorScannerWorstCase(benchmark::State& state) {
  static const char* const kPieces[] = {"wwwhttp:/", "http:// ", "www.a "};
  const std::string text = repeated(kPieces[state.range(0)], 65536);
  const std::int32_t maxCount = state.range(0) == 2 ? std::numeric_limits<std::int32_t>::max() : 10;
  AuthorScanner scanner;
  runFinder(state, scanner, registeredSettings(), text, maxCount);
}
BENCHMARK(AuthorScannerWorstCase)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The copy the scanner is measured against, on a 64 KiB text.
void ToLowerAsciiCopy64K(benchmark::State& state) {
  const std::string text = repeated("wwwhttp:/", 65536);
  for (auto _ : state) {
    std::string folded = toLowerAscii(text);
    benchmark::DoNotOptimize(folded.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
}
BENCHMARK(ToLowerAsciiCopy64K)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisko::bench

BENCHMARK_MAIN();
