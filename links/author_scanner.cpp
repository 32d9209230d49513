#include "links/author_scanner.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "links/link_forms.h"

namespace brisko {

namespace {

// The fixed link characters: ASCII letters and digits, ". _ / \\".
constexpr std::array<bool, 256> fixedLinkChars() {
  std::array<bool, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    table[b] = (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
               b == '.' || b == '_' || b == '/' || b == '\\';
  }
  return table;
}

constexpr std::array<bool, 256> kFixedLinkChars = fixedLinkChars();

using detail::everyByte;
using detail::loadWord;

// Bit 7 of each byte of the result is set where `word` has a 0 byte, and
// possibly also in a byte 1 above a 0 byte (a borrow). The lowest set bit
// always marks a 0 byte.
constexpr std::uint32_t zeroBytes(std::uint32_t word) {
  return (word - everyByte(1)) & ~word & everyByte(static_cast<char>(0x80));
}

// Both prefix words have a doubled letter after their first byte: "tt" in
// "http", "ww" in "www.". The search looks for that pair, "t" or "w" twice
// in any letter case, which Polish text seldom holds.
//
// In a byte of `x ^ y`, with bit 5 (the letter case) left out, 0 means the
// two bytes are the same letter in either case, or the same other byte up to
// bit 5. In a byte of `x ^ "tttt"`, with bit 5 and bits 0 and 1 left out, 0
// means "t", "u", "v" or "w" in either case: of what the pair test lets
// through, only letters, and only "uu" and "vv" besides the pairs sought.
constexpr std::uint32_t kCaseless = ~everyByte(0x20);
constexpr std::uint32_t kTToW = everyByte('t');
constexpr std::uint32_t kTToWMask = ~everyByte(0x23);

// Bit 7 of byte j is set when bytes j and j+1 of the five bytes at `s`
// are "tt" or "ww" in any letter case (and may be set for "uu" or "vv",
// and in a byte just above one so set).
std::uint32_t doubledLetterMarks(const char* s) {
  const std::uint32_t x = loadWord(s);
  const std::uint32_t y = loadWord(s + 1);
  return zeroBytes(((x ^ y) & kCaseless) | ((x ^ kTToW) & kTToWMask));
}

// The first position at or after `pos` where a prefix may begin, or `n`
// when there is none: a position whose next two bytes are "tt" or "ww" in
// any letter case. Where fewer than 6 bytes are left, a position with 4
// bytes left is returned without that test: the prefix tests decide there.
std::size_t nextPrefixCandidate(const char* s, std::size_t n, std::size_t pos) {
  if (n - pos >= 6) {
    // Positions p..p+3 at a time, from the pairs of bytes at p+1..p+5.
    const char* p = s + pos;
    const char* const last = s + n - 6;
    do {
      const std::uint32_t marks = doubledLetterMarks(p + 1);
      if (marks != 0) {
        return static_cast<std::size_t>(p - s) +
               static_cast<std::size_t>(__builtin_ctz(marks) >> 3);
      }
      p += 4;
    } while (p <= last);
    pos = static_cast<std::size_t>(p - s);
  }
  // No prefix fits in fewer than 4 bytes.
  return n - pos >= kWwwPrefixLength ? pos : n;
}

// The end of the run of link characters that begins at `p`: four bytes a
// step while there are four. Kept out of line, where its loop has the
// registers to itself.
__attribute__((noinline)) const char* linkCharsEnd(const LinkChars& chars, const char* p,
                                                   const char* end) {
  while (end - p >= 4) {
    if (!chars.isLinkChar(p[0])) return p;
    if (!chars.isLinkChar(p[1])) return p + 1;
    if (!chars.isLinkChar(p[2])) return p + 2;
    if (!chars.isLinkChar(p[3])) return p + 3;
    p += 4;
  }
  while (p != end && chars.isLinkChar(*p)) ++p;
  return p;
}

// Calls deliver(kind, open prefix, body begin, body end) for each link of
// `text` in order (offsets into `text`) until it returns false.
template <typename Deliver>
void scan(const LinkChars& chars, std::string_view text, Deliver&& deliver) {
  const char* const s = text.data();
  const std::size_t n = text.size();
  std::size_t pos = 0;
  while (pos < n) {
    // Searching.
    pos = nextPrefixCandidate(s, n, pos);
    if (pos == n) return;
    std::size_t at = pos;
    bool httpSeen = false;
    bool wwwSeen = false;
    if (detail::hasHttpPrefix(s + at, n - at)) {
      httpSeen = true;
      at += kHttpPrefixLength;
    }
    const std::size_t wwwAt = at;
    if (detail::hasWwwPrefix(s + at, n - at)) {
      wwwSeen = true;
      at += kWwwPrefixLength;
    }
    if (!httpSeen && !wwwSeen) {
      ++pos;
      continue;
    }

    // Inside a link: run over the link characters.
    const std::size_t start = at;
    at = static_cast<std::size_t>(linkCharsEnd(chars, s + at, s + n) - s);
    if (at > start) {
      LinkKind kind;
      std::string_view openPrefix;
      if (httpSeen && wwwSeen) {
        kind = LinkKind::kHttpWww;
        openPrefix = kHttpWwwPrefix;
      } else if (httpSeen) {
        kind = LinkKind::kHttp;
        openPrefix = kHttpPrefix;
      } else {
        kind = LinkKind::kWww;
        // "https://www." keeps its scheme when opened.
        const bool https =
            wwwAt >= kHttpsPrefixLength &&
            detail::hasHttpsPrefix(s + wwwAt - kHttpsPrefixLength, kHttpsPrefixLength);
        openPrefix = https ? kHttpsWwwPrefix : kHttpWwwPrefix;
      }
      if (!deliver(kind, openPrefix, start, at)) return;
    }
    // An empty body is dropped. Either way the byte that ended the link (if
    // any) is passed over: it never begins a prefix.
    pos = at + 1;
  }
}

}  // namespace

LinkChars::LinkChars(std::string_view extraChars) : linkChar_(kFixedLinkChars) {
  for (const char c : extraChars) {
    extra_[static_cast<unsigned char>(c)] = true;
    linkChar_[static_cast<unsigned char>(c)] = true;
  }
}

const LinkChars& AuthorScanner::linkChars(const std::string& extraChars) {
  if (extraChars != extraChars_) {
    linkChars_ = LinkChars(extraChars);
    extraChars_ = extraChars;
  }
  return linkChars_;
}

std::string AuthorScanner::findFirstLink(const FinderSettings& settings, std::string_view status) {
  const std::string_view text = analysedPart(settings, status);
  std::string result;
  scan(linkChars(settings.extraChars), text,
       [&](LinkKind, std::string_view openPrefix, std::size_t begin, std::size_t end) {
         result.reserve(openPrefix.size() + (end - begin));
         result.append(openPrefix);
         result.append(text.data() + begin, end - begin);
         return false;
       });
  return result;
}

void AuthorScanner::findLinks(const FinderSettings& settings, std::string_view status,
                              std::int32_t maxCount, FoundLinks& found) {
  LinkListWriter lists(found);
  if (maxCount <= 0) return;
  const auto limit = static_cast<std::size_t>(maxCount);
  const std::string_view text = analysedPart(settings, status);
  scan(linkChars(settings.extraChars), text,
       [&](LinkKind kind, std::string_view openPrefix, std::size_t begin, std::size_t end) {
         const std::string_view body(text.data() + begin, end - begin);
         lists.append(kind, body, openPrefix, body);
         return lists.count() < limit;
       });
}

}  // namespace brisko
