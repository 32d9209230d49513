// The vocabulary of a found link, shared by both finders and the menus.
//
// A LinkCandidate is one kind digit followed by the lower-cased link body
// (the link without the prefixes the finder recognised). The open form is the
// complete address that is opened or copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace brisko {

// The kind digit: which prefixes stood in front of the body.
enum class LinkKind : char {
  kHttp = '0',     // "http://" or "http:\\", not followed by "www."
  kWww = '1',      // "www." without an http prefix
  kHttpWww = '2',  // "http://" or "http:\\" followed by "www."
  kOther = '3',    // neither; the body is the whole match (regular expression only)
};

constexpr char kindDigit(LinkKind kind) { return static_cast<char>(kind); }

inline constexpr std::string_view kHttpPrefix = "http://";
inline constexpr std::string_view kWwwPrefix = "www.";
inline constexpr std::string_view kHttpWwwPrefix = "http://www.";
inline constexpr std::string_view kHttpsPrefix = "https://";
inline constexpr std::string_view kHttpsWwwPrefix = "https://www.";
inline constexpr std::size_t kHttpPrefixLength = 7;   // "http://" and "http:\\"
inline constexpr std::size_t kWwwPrefixLength = 4;    // "www."
inline constexpr std::size_t kHttpsPrefixLength = 8;  // "https://"

// The menu text of a candidate that is no LinkCandidate.
inline constexpr char kMalformedLinkText[] = "blad!";

// The menu text of a candidate: the kind's prefixes put back in lower case
// unless cut, or kMalformedLinkText for a candidate whose first byte is no
// kind digit.
std::string displayFormOf(std::string_view candidate, bool cutHttp, bool cutWww);

// ASCII letter-case folding of one byte: "A".."Z" to "a".."z", all else kept.
constexpr char foldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Copies `size` bytes from `in` to `out` folded as foldAscii does, four bytes
// at a time (plain 32-bit arithmetic).
void foldAsciiCopy(const char* in, std::size_t size, char* out);

// A copy of `text` with "A".."Z" turned into "a".."z"; every other byte,
// the Windows-1250 letters from 0x80 up among them, is kept. Folds byte by
// byte: the plain form of foldAsciiCopy.
std::string toLowerAscii(std::string_view text);

namespace detail {

// True when the bytes at `s` (with `available` bytes left) begin with
// `lowerPrefix` once folded. `lowerPrefix` holds no upper-case letter. The
// plain byte-by-byte form of the prefix tests below.
inline bool hasFoldedPrefix(const char* s, std::size_t available, std::string_view lowerPrefix) {
  if (available < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (foldAscii(s[i]) != lowerPrefix[i]) return false;
  }
  return true;
}

// Text bytes read four at a time as one 32-bit word: byte i of the text is
// bits 8i..8i+7 (both targets are little-endian x86).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are read little-endian");

inline std::uint32_t loadWord(const char* s) {
  std::uint32_t word;
  std::memcpy(&word, s, sizeof word);
  return word;
}

// Four bytes as the word loadWord reads from them.
constexpr std::uint32_t wordOf(char b0, char b1, char b2, char b3) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b0)) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b1)) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b2)) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b3)) << 24;
}

// The same byte in all four places.
constexpr std::uint32_t everyByte(char b) { return wordOf(b, b, b, b); }

// The prefix tests compare words. Or-ed into a word, bit 5 of a byte turns
// an ASCII capital into its small letter. It changes other bytes too, so it
// is set only in places where the word is compared with a small letter:
// there it matches exactly that letter in either case.
inline constexpr std::uint32_t kHttpWord = wordOf('h', 't', 't', 'p');
inline constexpr std::uint32_t kHttpFold = everyByte(0x20);
inline constexpr std::uint32_t kWwwDotWord = wordOf('w', 'w', 'w', '.');
inline constexpr std::uint32_t kWwwDotFold = wordOf(0x20, 0x20, 0x20, 0);  // not on "."
inline constexpr std::uint32_t kPSlashesWord = wordOf('p', ':', '/', '/');
inline constexpr std::uint32_t kPBackslashesWord = wordOf('p', ':', '\\', '\\');
inline constexpr std::uint32_t kSSlashesWord = wordOf('s', ':', '/', '/');
inline constexpr std::uint32_t kFirstFold = wordOf(0x20, 0, 0, 0);  // only on "p" or "s"

// "http://" or "http:\\" at `s` (with `available` bytes left), any letter case.
inline bool hasHttpPrefix(const char* s, std::size_t available) {
  if (available < kHttpPrefixLength || (loadWord(s) | kHttpFold) != kHttpWord) return false;
  const std::uint32_t rest = loadWord(s + 3) | kFirstFold;  // "p" and the three bytes after it
  return rest == kPSlashesWord || rest == kPBackslashesWord;
}

// "www." at `s` (with `available` bytes left), any letter case.
inline bool hasWwwPrefix(const char* s, std::size_t available) {
  return available >= kWwwPrefixLength && (loadWord(s) | kWwwDotFold) == kWwwDotWord;
}

// "https://" at `s` (with `available` bytes left), any letter case.
inline bool hasHttpsPrefix(const char* s, std::size_t available) {
  return available >= kHttpsPrefixLength && (loadWord(s) | kHttpFold) == kHttpWord &&
         (loadWord(s + 4) | kFirstFold) == kSSlashesWord;
}

}  // namespace detail
}  // namespace brisko
