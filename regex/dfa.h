// The lazy DFA of the linear-time matcher: deterministic states made from
// the automaton (regex/automaton.h) on demand, while a search runs, and kept
// in a cache of bounded size for the searches that follow.
//
// Two machines share the design. The forward one finds where the match a
// search reports ends (and where the search stops reading); the reverse one,
// run from that end towards the beginning of the search, finds where the
// match starts. Both give exactly what the simulation of all paths
// (LinearRegex's) gives, and both may give up, leaving the search to it.
//
// Forward states. A state stands for a position p of the text with the
// byte before it taken: the steps that took that byte, in order of
// preference (the order in which the simulation keeps its threads), then,
// while no match has been seen, the start of the expression (least
// preferred: a match beginning later comes after every one begun earlier),
// and the kind of the byte before p (regex/automaton.h), which with the kind
// of the byte at p gives the context that \b, ^ and $ see at p. Which bytes
// start those threads is not kept: the simulation's choices never depend on
// it, so the state decides the end of the match alone. The transition on
// byte c at p expands each listed step's follow list for the context of p,
// keeps the first of each step, cuts everything after the first match (the
// less preferred paths), and keeps the steps that take c. It carries two
// flags: a match ends at p, and the search stops at p (a match was seen and
// no path is left). The end of the text is one more byte class, whose
// transition gives only the flags.
//
// Reverse states. Given the end e of the match, a reverse state stands for
// a position q <= e: the set of steps from which, taking the byte at q, a
// path reaches the end of the expression exactly at e, and the kind of the
// byte at q. The transition on the byte before q gives the set for q - 1 and
// the flag "a match may start at q". The match a search reports starts at
// the leftmost position where any match starts, and that match ends at e,
// so it starts at the smallest q with the flag; the reverse search stops
// where the set becomes empty.
//
// The cache. Each machine owns one cache, of at most `budget` bytes: the
// states' keys, their transitions (one 32-bit entry per byte class, filled
// when first taken) and the index that finds a state by its key. When a new
// state does not fit, the cache is cleared and the search goes on from its
// current state, made again. A search that clears the cache more than
// kMaxClears times, each time after fewer than kMinBytesPerState bytes per
// state made, gives up (the DFA would do more work than the simulation), and
// so does one whose budget cannot hold the states of a single transition.
// Every byte a search reads costs at most the work of one step of the
// simulation (a transition made) and, once made, one table look-up.
//
// A compiled expression is meant for one thread: searching changes its
// caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "regex/automaton.h"

namespace brisko::regex {

// Cache budget of each of the two machines of a compiled expression.
inline constexpr std::size_t kDfaCacheBudget = std::size_t{128} << 10;

// How often each machine cleared its cache, gave up, made states, searched
// (counted over the life of the compiled expression).
struct DfaStats {
  std::uint64_t searches = 0;
  std::uint64_t statesMade = 0;
  std::uint64_t clears = 0;
  std::uint64_t gaveUp = 0;
};

class DfaCache;

class Dfa {
 public:
  enum class Direction { kForward, kReverse };
  enum class Result { kMatch, kNoMatch, kGaveUp };

  // `automaton` must outlive the machine. A budget too small for even two
  // states makes every search give up.
  Dfa(const Automaton& automaton, Direction direction, std::size_t budget = kDfaCacheBudget);
  ~Dfa();
  Dfa(const Dfa&) = delete;
  Dfa& operator=(const Dfa&) = delete;

  // Forward only. The search LinearRegex::search makes from `begin` (taken
  // as the start of the text) to `end`: on kMatch, where the match ends;
  // unless kGaveUp, where the simulation would stop reading (`stoppedAt`).
  Result searchForward(const unsigned char* begin, const unsigned char* end,
                       const unsigned char** matchEnd, const unsigned char** stoppedAt);

  // Reverse only. Where the match that a search from `begin` reports starts,
  // given that it ends at `matchEnd` (`end` is the end of the text, for the
  // context there). kNoMatch means no match ends there.
  Result searchReverse(const unsigned char* begin, const unsigned char* matchEnd,
                       const unsigned char* end, const unsigned char** matchStart);

  const DfaStats& stats() const { return stats_; }
  // Bytes the cache holds now, and the most it may hold.
  std::size_t cacheBytes() const;
  std::size_t budget() const { return budget_; }

  // A search clears the cache at most this often after poor progress ...
  static constexpr unsigned kMaxClears = 3;
  // ... where poor progress is fewer bytes read per state made than this.
  static constexpr std::size_t kMinBytesPerState = 10;

 private:
  struct Progress;
  std::uint32_t transition(std::uint32_t& state, unsigned byteClass, Progress& progress);
  std::uint32_t computeForward(std::uint32_t state, unsigned byteClass);
  std::uint32_t computeReverse(std::uint32_t state, unsigned byteClass);
  bool startState(std::uint8_t kind, Progress& progress);
  void clearCache();

  const Automaton& a_;
  const Direction direction_;
  const std::size_t budget_;
  // The automaton's byte classes (kept here, beside the search loops).
  std::uint8_t classOf_[256] = {};
  std::vector<std::uint8_t> representative_;  // a byte of each class
  unsigned classes_ = 0;                      // byte classes; then one for the end of the text
  unsigned stride_ = 0;                       // entries a state: classes_ + 1, rounded up to 4
  std::unique_ptr<DfaCache> cache_;
  // Scratch of the transitions made: a stamp a step, and the key under way.
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint16_t> key_;
  // The start state for each kind of byte (forward: before the text; reverse:
  // after the match), valid when made in the cache's current generation
  // (counted up at each clear, from 1).
  std::uint32_t start_[Automaton::kByteKinds] = {};
  std::uint32_t startGeneration_[Automaton::kByteKinds] = {};
  std::uint32_t generation_ = 1;
  DfaStats stats_;
};

}  // namespace brisko::regex
