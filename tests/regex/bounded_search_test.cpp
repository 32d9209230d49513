// The bound on the library's searches: the budget of an event, the meter that
// counts it down and the iterator that charges it.
#include "regex/bounded_search.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/regex.hpp>

#include "regex/counted_iterator.h"

namespace brisko {
namespace {

// "x[^\s]*q" reads a run of "x" to its end from each start in it: on 2,000
// of them far more than their budget, which the search then spends to its
// last unit. A benign search spends a little of it.
TEST(BoundedSearch, Spends64UnitsAByteAnd100000Besides) {
  const boost::regex hostile("x[^\\s]*q");
  const std::string text(2000, 'x');
  const char* const end = text.data() + text.size();
  const char* first = nullptr;
  const char* last = nullptr;
  BoundedSearch bounded(text.size());
  EXPECT_EQ(bounded.budget(), 64u * 2000 + 100000);
  EXPECT_THROW(bounded.search(hostile, text.data(), end, &first, &last), SearchWorkExceeded);
  EXPECT_EQ(bounded.spent(), bounded.budget());

  BoundedSearch benign(0);
  EXPECT_EQ(benign.budget(), 100000u);
  const std::string status = "a xq";
  ASSERT_TRUE(benign.search(hostile, status.data(), status.data() + 4, &first, &last));
  EXPECT_EQ(first, status.data() + 2);
  EXPECT_EQ(last, status.data() + 4);
  EXPECT_GT(benign.spent(), 0u);
  EXPECT_LT(benign.spent(), 100u);
}

TEST(WorkMeter, AllowsExactlyItsUnitsToTheMeterInUse) {
  const char text[] = "ab";
  const CountedIterator at(text);
  for (const std::uint64_t units : {1, 2, 5}) {
    WorkMeter meter(units);
    const MeterInUse inUse(meter);
    EXPECT_EQ(meter.remaining(), units);
    for (std::uint64_t i = 0; i < units; ++i) EXPECT_EQ(*at, 'a');
    EXPECT_EQ(meter.remaining(), 0u);
    EXPECT_THROW(*at, SearchWorkExceeded);
  }
  WorkMeter large((std::uint64_t{1} << 32) + 5);  // more than one refill holds
  {
    const MeterInUse inUse(large);
    EXPECT_EQ(*at, 'a');
  }
  EXPECT_EQ(large.remaining(), (std::uint64_t{1} << 32) + 4);
  WorkMeter outer(10);
  const MeterInUse outerInUse(outer);
  {
    WorkMeter inner(10);
    const MeterInUse innerInUse(inner);
    EXPECT_EQ(at[1], 'b');
    EXPECT_EQ(inner.remaining(), 9u);
  }
  EXPECT_EQ(*at, 'a');
  EXPECT_EQ(outer.remaining(), 9u) << "the previous meter again";
}

const char text[] = "0123";

// A postfix step: the old position, and ten times the new one.
std::ptrdiff_t stepped(const CountedIterator& old, const CountedIterator& now) {
  return (old.base() - text) + 10 * (now.base() - text);
}

// Each read and each jump costs one unit; a step, a difference or a
// comparison costs none.
TEST(CountedIterator, ChargesReadsAndJumpsOnly) {
  const struct {
    const char* what;
    std::ptrdiff_t (*op)(CountedIterator&);  // on a copy of text + 1
    std::ptrdiff_t result;                   // a byte read, or a position in text
    std::uint64_t units;
  } cases[] = {
      {"*", [](CountedIterator& i) -> std::ptrdiff_t { return *i; }, '1', 1},
      {"[]", [](CountedIterator& i) -> std::ptrdiff_t { return i[2]; }, '3', 1},
      {"+=", [](CountedIterator& i) { return (i += 2).base() - text; }, 3, 1},
      {"-=", [](CountedIterator& i) { return (i -= 1).base() - text; }, 0, 1},
      {"i + n", [](CountedIterator& i) { return (i + 2).base() - text; }, 3, 1},
      {"n + i", [](CountedIterator& i) { return (2 + i).base() - text; }, 3, 1},
      {"i - n", [](CountedIterator& i) { return (i - 1).base() - text; }, 0, 1},
      {"++i", [](CountedIterator& i) { return (++i).base() - text; }, 2, 0},
      {"i++", [](CountedIterator& i) { return stepped(i++, i); }, 21, 0},
      {"--i", [](CountedIterator& i) { return (--i).base() - text; }, 0, 0},
      {"i--", [](CountedIterator& i) { return stepped(i--, i); }, 1, 0},
      {"i - j", [](CountedIterator& i) { return CountedIterator(text + 3) - i; }, 2, 0},
  };
  for (const auto& c : cases) {
    WorkMeter meter(10);
    const MeterInUse inUse(meter);
    CountedIterator i(text + 1);
    EXPECT_EQ(c.op(i), c.result) << c.what;
    EXPECT_EQ(meter.remaining(), 10 - c.units) << c.what;
  }

  WorkMeter none(0);  // comparisons charge nothing: a charge would throw
  const MeterInUse inUse(none);
  const int pairs[][2] = {{0, 1}, {1, 1}, {1, 0}};
  for (const auto& pair : pairs) {
    const CountedIterator a(text + pair[0]);
    const CountedIterator b(text + pair[1]);
    const int x = pair[0];
    const int y = pair[1];
    EXPECT_EQ(a == b, x == y) << x << " " << y;
    EXPECT_EQ(a != b, x != y) << x << " " << y;
    EXPECT_EQ(a < b, x < y) << x << " " << y;
    EXPECT_EQ(a > b, x > y) << x << " " << y;
    EXPECT_EQ(a <= b, x <= y) << x << " " << y;
    EXPECT_EQ(a >= b, x >= y) << x << " " << y;
  }
}

}  // namespace
}  // namespace brisko
