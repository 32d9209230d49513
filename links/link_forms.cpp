/*
 * Lower-cases ASCII letters and builds the menu text of a LinkCandidate. foldAsciiCopy folds four
 * bytes per word and the tail byte by byte. displayFormOf reads the kind digit and puts back the
 * prefixes the cut flags allow.
 */
#include "links/link_forms.h"

#include <cstdint>
#include <cstring>

namespace brisko {

void foldAsciiCopy(const char* in, std::size_t size, char* out) {
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    std::uint32_t word = detail::loadWord(in + i);
    // Bit 7 of each byte: its low seven bits are at least "A" (0x41), and at
    // least "Z" + 1 (0x5B); no sum carries into the next byte.
    const std::uint32_t low = word & 0x7F7F7F7Fu;
    // 0x41 + 0x3F = 0x80 sets bit 7. 0x5A + 0x25 = 0x7F leaves it clear, while 0x5B + 0x25 = 0x80
    // sets it. The largest sum, 0x7F + 0x3F = 0xBE, stays inside its byte.
    const std::uint32_t atLeastA = low + 0x3F3F3F3Fu;
    const std::uint32_t pastZ = low + 0x25252525u;
    const std::uint32_t upper = atLeastA & ~pastZ & ~word & 0x80808080u;  // bytes below 0x80
    // 0x80 >> 2 is 0x20, the case bit.
    word |= upper >> 2;                                                   // 0x20: lower case
    std::memcpy(out + i, &word, 4);
  }
  for (; i < size; ++i) out[i] = foldAscii(in[i]);
}

std::string toLowerAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = foldAscii(c);
  return folded;
}

std::string displayFormOf(std::string_view candidate, bool cutHttp, bool cutWww) {
  if (candidate.empty()) return kMalformedLinkText;
  const std::string_view body = candidate.substr(1);
  std::string_view prefix;
  switch (candidate.front()) {
    case kindDigit(LinkKind::kHttp):
      prefix = cutHttp ? std::string_view() : kHttpPrefix;
      break;
    case kindDigit(LinkKind::kWww):
      prefix = cutWww ? std::string_view() : kWwwPrefix;
      break;
    case kindDigit(LinkKind::kHttpWww):
      // When both prefixes are cut, the prefix stays empty and only the body is shown.
      if (!cutHttp && !cutWww) {
        prefix = kHttpWwwPrefix;
      } else if (!cutWww) {
        prefix = kWwwPrefix;
      } else if (!cutHttp) {
        prefix = kHttpPrefix;
      }
      break;
    case kindDigit(LinkKind::kOther):
      break;
    default:
      return kMalformedLinkText;
  }
  std::string text;
  text.reserve(prefix.size() + body.size());
  text.append(prefix);
  text.append(body);
  return text;
}

}  // namespace brisko
