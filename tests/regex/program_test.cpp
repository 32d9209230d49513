// Building the program: atoms with the same expression share one byte set,
// the word bytes ("\w") among them.
#include "regex/program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "regex/syntax.h"

namespace brisko {
namespace {

TEST(Program, AtomsOfOneExpressionShareASet) {
  const struct {
    std::string source;
    std::vector<std::uint32_t> stepSets;
    std::size_t sets;  // the word bytes' set included
  } cases[] = {
      {"aa", {1, 1}, 2},
      {"\\w[ab]\\w[ab]", {0, 1, 0, 1}, 2},
      {"(?i)a(?-i)a", {1, 2}, 3},
  };
  for (const auto& c : cases) {
    regex::Node root;
    ASSERT_TRUE(regex::parse(c.source, root)) << c.source;
    regex::Program program;
    ASSERT_TRUE(regex::emitProgram(root, program)) << c.source;
    EXPECT_EQ(program.stepSet, c.stepSets) << c.source;
    EXPECT_EQ(program.sets.size(), c.sets) << c.source;
  }
}

}  // namespace
}  // namespace brisko
