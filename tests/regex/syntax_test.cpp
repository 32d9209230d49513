// The parser's limits, and what it refuses on its own, before any byte set is
// asked of the library.
#include "regex/syntax.h"

#include <gtest/gtest.h>

#include <string>

namespace brisko {
namespace {

std::string nested(int groups) {
  return std::string(static_cast<std::size_t>(groups), '(') + "a" +
         std::string(static_cast<std::size_t>(groups), ')');
}

TEST(Syntax, TakesCountsAndNestingUpToTheirLimits) {
  const struct {
    std::string source;
    bool taken;
  } cases[] = {
      {"a{1000}", true}, {"a{1001}", false}, {"a{0,1000}", true}, {"a{0,1001}", false},
      {"a{2,2}", true},  {"a{2,1}", false},  {nested(64), true},  {nested(65), false},
  };
  for (const auto& c : cases) {
    regex::Node root;
    EXPECT_EQ(regex::parse(c.source, root), c.taken) << c.source;
  }
}

// Bracket classes holding a named class, an equivalence class or a
// collating element, even where a later "]" would end them; "\x" not
// followed by two hex digits (the library reads "\x4g" as 0x04 and "g").
// Hex digits of either case are taken.
TEST(Syntax, RefusesWhatItLeavesToTheLibrary) {
  const std::string refused[] = {"[[=a=][x]", "[[:alpha:][x]", "[[.a.][x]", "\\x4/", "\\x4:",
                                 "\\x4@",     "\\x4G",         "\\x4`",     "\\x4g", "\\xg0"};
  for (const std::string& source : refused) {
    regex::Node root;
    EXPECT_FALSE(regex::parse(source, root)) << source;
  }
  regex::Node root;
  EXPECT_TRUE(regex::parse("\\x09\\xaF\\xA0", root));
}

}  // namespace
}  // namespace brisko
