// The word-at-a-time folding of link bodies and prefix tests agree with their
// byte-by-byte forms: every byte value, at every offset and place, and every
// length of tail or of the bytes available.
#include "links/link_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

TEST(LinkForms, WordPrefixTestsAgreeWithByteByByte) {
  struct Form {
    const char* name;
    bool (*test)(const char*, std::size_t);
    std::vector<std::string_view> lowerPrefixes;  // what the test accepts, folded
  };
  const Form forms[] = {
      {"http", detail::hasHttpPrefix, {"http://", "http:\\\\"}},
      {"www", detail::hasWwwPrefix, {kWwwPrefix}},
      {"https", detail::hasHttpsPrefix, {kHttpsPrefix}},
  };
  const std::string_view samples[] = {"http://", "HtTp:\\\\", "WwW.", "hTTPS://", "https:/"};
  for (const Form& form : forms) {
    const auto expected = [&](const char* s, std::size_t available) {
      for (const std::string_view prefix : form.lowerPrefixes) {
        if (detail::hasFoldedPrefix(s, available, prefix)) return true;
      }
      return false;
    };
    for (const std::string_view sample : samples) {
      // Room past `available` for the words the test may read.
      std::string text(sample);
      text.resize(16, '/');
      for (std::size_t place = 0; place < sample.size(); ++place) {
        for (unsigned value = 0; value < 256; ++value) {
          std::string changed = text;
          changed[place] = static_cast<char>(value);
          for (std::size_t available = 0; available <= sample.size() + 1; ++available) {
            ASSERT_EQ(form.test(changed.data(), available), expected(changed.data(), available))
                << form.name << " on \"" << changed.substr(0, available) << "\"";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace brisko
