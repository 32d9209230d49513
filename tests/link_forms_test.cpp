// The word-at-a-time folding of link bodies agrees with folding byte by byte,
// for every byte value, at every offset and for every length of tail.
#include "links/link_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace brisko {
namespace {

TEST(LinkForms, FoldAsciiCopyFoldsAsByteByByte) {
  std::string all;
  for (unsigned c = 0; c < 256; ++c) all += static_cast<char>(c);
  all += all;  // every byte next to every kind of neighbour
  for (std::size_t offset = 0; offset < 4; ++offset) {
    for (std::size_t size = 0; size + offset <= all.size(); size += 37) {
      for (std::size_t tail = 0; tail < 4 && size + tail + offset <= all.size(); ++tail) {
        const std::string in = all.substr(offset, size + tail);
        std::string expected;
        for (const char c : in) expected += foldAscii(c);
        std::string out(in.size() + 1, '#');
        foldAsciiCopy(in.data(), in.size(), &out[0]);
        EXPECT_EQ(out, expected + "#") << "offset " << offset << " size " << in.size();
      }
    }
  }
}

}  // namespace
}  // namespace brisko
