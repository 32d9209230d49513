#include "regex/dfa.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace brisko::regex {

namespace {

// A transition entry: the target's handle (a multiple of 4) and two flags.
// Forward, kFlagA: a match ends before the byte; kFlagB: the search stops
// before it. Reverse, kFlagA: a match may start after the byte; kFlagB: no
// path is left. kUnknown: not made yet (both flags set, so that the search
// loop tests one condition for every entry it cannot simply follow).
constexpr std::uint32_t kFlagA = 1;
constexpr std::uint32_t kFlagB = 2;
constexpr std::uint32_t kFlags = kFlagA | kFlagB;
constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
constexpr std::uint32_t kNotFound = 0xFFFFFFFFu;

// The capacity a vector of `capacity` grows to for `need` elements.
std::size_t grown(std::size_t capacity, std::size_t need) {
  return need <= capacity ? capacity : std::max(need, 2 * capacity);
}

}  // namespace

// The states of one machine. A state is a key (16-bit values) and `stride`
// transition entries; its handle is its number times `stride`. The index
// finds a state by its key (open addressing, at most half full). Memory is
// counted by the vectors' capacities, which grow only here and only within
// the budget; clearing keeps them.
class DfaCache {
 public:
  DfaCache(unsigned stride, std::size_t budget) : stride_(stride), budget_(budget) {}

  std::vector<std::uint32_t> transitions;

  std::size_t states() const { return keyStart_.size(); }
  std::size_t bytes() const {
    return keys_.capacity() * sizeof(std::uint16_t) + keyStart_.capacity() * sizeof(std::uint32_t) +
           transitions.capacity() * sizeof(std::uint32_t) +
           slots_.capacity() * sizeof(std::uint32_t);
  }

  // Whether a state with a key of `length` values fits in the budget.
  bool fits(std::size_t length) const {
    const std::size_t n = states() + 1;
    const std::size_t total =
        grown(keys_.capacity(), keys_.size() + length) * sizeof(std::uint16_t) +
        grown(keyStart_.capacity(), n) * sizeof(std::uint32_t) +
        grown(transitions.capacity(), n * stride_) * sizeof(std::uint32_t) +
        slotsFor(n) * sizeof(std::uint32_t);
    return total <= budget_;
  }

  std::uint32_t find(const std::vector<std::uint16_t>& key) const {
    if (slots_.empty()) return kNotFound;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) return kNotFound;
      if (equals(slot - 1, key)) return (slot - 1) * stride_;
    }
  }

  // Adds a state that fits and is not there yet; returns its handle.
  std::uint32_t add(const std::vector<std::uint16_t>& key) {
    const std::size_t n = states() + 1;
    keys_.reserve(grown(keys_.capacity(), keys_.size() + key.size()));
    keyStart_.reserve(grown(keyStart_.capacity(), n));
    transitions.reserve(grown(transitions.capacity(), n * stride_));
    if (slotsFor(n) != slots_.size()) rehash(slotsFor(n));
    const auto number = static_cast<std::uint32_t>(keyStart_.size());
    keyStart_.push_back(static_cast<std::uint32_t>(keys_.size()));
    keys_.insert(keys_.end(), key.begin(), key.end());
    transitions.insert(transitions.end(), stride_, kUnknown);
    place(number, hash(key));
    return number * stride_;
  }

  // The key of the state `handle`.
  const std::uint16_t* key(std::uint32_t handle, std::size_t* length) const {
    const std::uint32_t number = handle / stride_;
    const std::uint32_t first = keyStart_[number];
    const std::size_t last = number + 1 < keyStart_.size() ? keyStart_[number + 1] : keys_.size();
    *length = last - first;
    return keys_.data() + first;
  }

  void clear() {
    keys_.clear();
    keyStart_.clear();
    transitions.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
  }

 private:
  // Index slots for n states: a power of two, at least 2n.
  std::size_t slotsFor(std::size_t n) const {
    std::size_t size = std::max<std::size_t>(slots_.size(), 16);
    while (size < 2 * n) size *= 2;
    return size;
  }
  static std::size_t hash(const std::vector<std::uint16_t>& key) {
    std::uint32_t h = 2166136261u;
    for (const std::uint16_t v : key) h = (h ^ v) * 16777619u;
    return h ^ (h >> 15);
  }
  bool equals(std::uint32_t number, const std::vector<std::uint16_t>& key) const {
    std::size_t length = 0;
    const std::uint16_t* values = this->key(number * stride_, &length);
    return length == key.size() &&
           std::memcmp(values, key.data(), length * sizeof(std::uint16_t)) == 0;
  }
  void place(std::uint32_t number, std::size_t h) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = number + 1;
  }
  void rehash(std::size_t size) {
    slots_.assign(size, 0);
    std::vector<std::uint16_t> key;
    for (std::uint32_t number = 0; number < states(); ++number) {
      std::size_t length = 0;
      const std::uint16_t* values = this->key(number * stride_, &length);
      key.assign(values, values + length);
      place(number, hash(key));
    }
  }

  const unsigned stride_;
  const std::size_t budget_;
  std::vector<std::uint16_t> keys_;
  std::vector<std::uint32_t> keyStart_;
  std::vector<std::uint32_t> slots_;
};

// What a search has done since it began or last cleared the cache.
struct Dfa::Progress {
  std::size_t position = 0;  // bytes read by the search so far
  std::size_t positionAtClear = 0;
  std::uint64_t madeAtClear = 0;
  unsigned poorClears = 0;
  std::uint32_t state = 0;
};

Dfa::Dfa(const Automaton& automaton, Direction direction, std::size_t budget)
    : a_(automaton), direction_(direction), budget_(budget) {
  std::copy(std::begin(a_.byteClass), std::end(a_.byteClass), std::begin(classOf_));
  classes_ = a_.byteClasses;
  representative_.assign(classes_, 0);
  for (unsigned c = 256; c-- > 0;) representative_[classOf_[c]] = static_cast<std::uint8_t>(c);
  stride_ = (classes_ + 1 + 3) & ~3u;
  cache_ = std::make_unique<DfaCache>(stride_, budget_);
  mark_.assign(static_cast<std::size_t>(a_.steps) + 1, 0);
}

Dfa::~Dfa() = default;

std::size_t Dfa::cacheBytes() const { return cache_->bytes(); }

std::uint32_t Dfa::computeForward(std::uint32_t state, unsigned byteClass) {
  std::size_t length = 0;
  const std::uint16_t* key = cache_->key(state, &length);
  const std::uint32_t steps = a_.steps;
  const bool atEnd = byteClass == classes_;
  const unsigned char c = atEnd ? 0 : representative_[byteClass];
  const std::uint8_t kind = atEnd ? Automaton::kNoByte : a_.byteKind[c];
  const unsigned context = a_.contextOf(static_cast<std::uint8_t>(key[0]), kind);
  if (++stamp_ == 0) {
    std::fill(mark_.begin(), mark_.end(), 0);
    stamp_ = 1;
  }
  // Unmatched states end with the start of the expression.
  bool matched = length == 1 || key[length - 1] != steps;
  std::uint32_t flags = 0;
  std::size_t listed = 0;  // distinct steps the expansion gives
  key_.assign(1, kind);
  for (std::size_t i = 1; i < length && !(flags & kFlagA); ++i) {
    const std::size_t slot = a_.listSlot(key[i], context);
    for (std::uint32_t j = a_.next[slot]; j < a_.next[slot + 1]; ++j) {
      const std::uint16_t step = a_.follow[j];
      if (step == steps) {  // a match; every path after it is less preferred
        flags |= kFlagA;
        matched = true;
        break;
      }
      if (mark_[step] == stamp_) continue;
      mark_[step] = stamp_;
      ++listed;
      if (!atEnd && a_.takes(step, c)) key_.push_back(step);
    }
  }
  if (!matched) key_.push_back(static_cast<std::uint16_t>(steps));
  if (matched && listed == 0) flags |= kFlagB;
  return flags;
}

std::uint32_t Dfa::computeReverse(std::uint32_t state, unsigned byteClass) {
  std::size_t length = 0;
  const std::uint16_t* key = cache_->key(state, &length);
  const std::uint32_t steps = a_.steps;
  const bool atEnd = byteClass == classes_;
  const unsigned char c = atEnd ? 0 : representative_[byteClass];
  const std::uint8_t kind = atEnd ? Automaton::kNoByte : a_.byteKind[c];
  const unsigned context = a_.contextOf(kind, static_cast<std::uint8_t>(key[0]));
  if (++stamp_ == 0) {
    std::fill(mark_.begin(), mark_.end(), 0);
    stamp_ = 1;
  }
  for (std::size_t i = 1; i < length; ++i) mark_[key[i]] = stamp_;  // `steps`: the match
  const auto reaches = [&](std::uint32_t origin) {
    const std::size_t slot = a_.listSlot(origin, context);
    for (std::uint32_t j = a_.next[slot]; j < a_.next[slot + 1]; ++j) {
      if (mark_[a_.follow[j]] == stamp_) return true;
    }
    return false;
  };
  std::uint32_t flags = reaches(steps) ? kFlagA : 0;
  key_.assign(1, kind);
  if (!atEnd) {
    for (std::uint32_t step = 0; step < steps; ++step) {
      if (a_.takes(step, c) && reaches(step)) key_.push_back(static_cast<std::uint16_t>(step));
    }
  }
  if (key_.size() == 1) flags |= kFlagB;
  return flags;
}

void Dfa::clearCache() {
  cache_->clear();
  ++stats_.clears;
  if (++generation_ == 0) {  // every start state is stale; none may pass as current
    std::fill(std::begin(startGeneration_), std::end(startGeneration_), 0);
    generation_ = 1;
  }
}

bool Dfa::startState(std::uint8_t kind, Progress& progress) {
  progress.madeAtClear = stats_.statesMade;
  if (startGeneration_[kind] == generation_) {  // made since the cache was last cleared
    progress.state = start_[kind];
    return true;
  }
  key_.assign({kind, static_cast<std::uint16_t>(a_.steps)});
  std::uint32_t state = cache_->find(key_);
  if (state == kNotFound) {
    if (!cache_->fits(key_.size())) {
      if (cache_->states() == 0) return false;
      clearCache();
      if (!cache_->fits(key_.size())) return false;
    }
    state = cache_->add(key_);
    ++stats_.statesMade;
  }
  progress.state = state;
  start_[kind] = state;
  startGeneration_[kind] = generation_;
  return true;
}

std::uint32_t Dfa::transition(std::uint32_t& state, unsigned byteClass, Progress& progress) {
  const std::uint32_t flags = direction_ == Direction::kForward ? computeForward(state, byteClass)
                                                                : computeReverse(state, byteClass);
  std::uint32_t target = cache_->find(key_);
  if (target == kNotFound) {
    if (!cache_->fits(key_.size())) {
      // Clear the cache, keeping the state the search is in; give up when
      // clearing repeats with little progress, or cannot make room.
      if (cache_->states() <= 1) return kUnknown;
      const std::size_t read = progress.position - progress.positionAtClear;
      const std::uint64_t made = stats_.statesMade - progress.madeAtClear;
      if (read < kMinBytesPerState * made && ++progress.poorClears > kMaxClears) return kUnknown;
      std::size_t length = 0;
      const std::uint16_t* key = cache_->key(state, &length);
      std::vector<std::uint16_t> current(key, key + length);
      clearCache();
      progress.positionAtClear = progress.position;
      progress.madeAtClear = stats_.statesMade;
      if (!cache_->fits(current.size())) return kUnknown;
      state = cache_->add(current);
      ++stats_.statesMade;
      target = cache_->find(key_);  // the state itself, when it leads to itself
    }
    if (target == kNotFound) {
      if (!cache_->fits(key_.size())) return kUnknown;
      target = cache_->add(key_);
      ++stats_.statesMade;
    }
  }
  const std::uint32_t entry = target | flags;
  cache_->transitions[state + byteClass] = entry;
  return entry;
}

Dfa::Result Dfa::searchForward(const unsigned char* begin, const unsigned char* end,
                               const unsigned char** matchEnd, const unsigned char** stoppedAt) {
  assert(direction_ == Direction::kForward);
  ++stats_.searches;
  Progress progress;
  if (!startState(Automaton::kNoByte, progress)) {
    ++stats_.gaveUp;
    return Result::kGaveUp;
  }
  std::uint32_t state = progress.state;
  const std::uint32_t* table = cache_->transitions.data();
  const unsigned char* found = nullptr;
  const unsigned char* p = begin;
  const std::uint8_t* const classOf = classOf_;
  for (;;) {
    // Four bytes at a time while no entry needs more than following it and
    // noting a match (kFlagB marks both an entry not made yet and a stop).
    while (end - p >= 4) {
      std::uint32_t entry = table[state + classOf[p[0]]];
      if (entry & kFlags) {
        if (entry & kFlagB) break;
        found = p;
        entry &= ~kFlagA;
      }
      std::uint32_t after = table[entry + classOf[p[1]]];
      if (after & kFlags) {
        if (after & kFlagB) {
          state = entry;
          p += 1;
          break;
        }
        found = p + 1;
        after &= ~kFlagA;
      }
      entry = table[after + classOf[p[2]]];
      if (entry & kFlags) {
        if (entry & kFlagB) {
          state = after;
          p += 2;
          break;
        }
        found = p + 2;
        entry &= ~kFlagA;
      }
      after = table[entry + classOf[p[3]]];
      if (after & kFlags) {
        if (after & kFlagB) {
          state = entry;
          p += 3;
          break;
        }
        found = p + 3;
        after &= ~kFlagA;
      }
      state = after;
      p += 4;
    }
    std::uint32_t entry;
    if (p < end) {
      entry = table[state + classOf[*p]];
      if ((entry & kFlags) == 0) {
        state = entry;
        ++p;
        continue;
      }
    } else {
      entry = table[state + classes_];
    }
    if (entry == kUnknown) {
      progress.position = static_cast<std::size_t>(p - begin);
      entry = transition(state, p < end ? classOf_[*p] : classes_, progress);
      if (entry == kUnknown) {
        ++stats_.gaveUp;
        return Result::kGaveUp;
      }
      table = cache_->transitions.data();
    }
    if (entry & kFlagA) found = p;
    if ((entry & kFlagB) || p == end) break;
    state = entry & ~kFlags;
    ++p;
  }
  *stoppedAt = p;
  if (found == nullptr) return Result::kNoMatch;
  *matchEnd = found;
  return Result::kMatch;
}

Dfa::Result Dfa::searchReverse(const unsigned char* begin, const unsigned char* matchEnd,
                               const unsigned char* end, const unsigned char** matchStart) {
  assert(direction_ == Direction::kReverse);
  ++stats_.searches;
  Progress progress;
  const std::uint8_t kindAfter = matchEnd < end ? a_.byteKind[*matchEnd] : Automaton::kNoByte;
  if (!startState(kindAfter, progress)) {
    ++stats_.gaveUp;
    return Result::kGaveUp;
  }
  std::uint32_t state = progress.state;
  const std::uint32_t* table = cache_->transitions.data();
  const unsigned char* found = nullptr;
  const unsigned char* q = matchEnd;
  const std::uint8_t* const classOf = classOf_;
  for (;;) {
    while (q - begin >= 4) {
      std::uint32_t entry = table[state + classOf[q[-1]]];
      if (entry & kFlags) {
        if (entry & kFlagB) break;
        found = q;
        entry &= ~kFlagA;
      }
      std::uint32_t after = table[entry + classOf[q[-2]]];
      if (after & kFlags) {
        if (after & kFlagB) {
          state = entry;
          q -= 1;
          break;
        }
        found = q - 1;
        after &= ~kFlagA;
      }
      entry = table[after + classOf[q[-3]]];
      if (entry & kFlags) {
        if (entry & kFlagB) {
          state = after;
          q -= 2;
          break;
        }
        found = q - 2;
        entry &= ~kFlagA;
      }
      after = table[entry + classOf[q[-4]]];
      if (after & kFlags) {
        if (after & kFlagB) {
          state = entry;
          q -= 3;
          break;
        }
        found = q - 3;
        after &= ~kFlagA;
      }
      state = after;
      q -= 4;
    }
    std::uint32_t entry;
    if (q > begin) {
      entry = table[state + classOf[q[-1]]];
      if ((entry & kFlags) == 0) {
        state = entry;
        --q;
        continue;
      }
    } else {
      entry = table[state + classes_];
    }
    if (entry == kUnknown) {
      progress.position = static_cast<std::size_t>(matchEnd - q);
      entry = transition(state, q > begin ? classOf_[q[-1]] : classes_, progress);
      if (entry == kUnknown) {
        ++stats_.gaveUp;
        return Result::kGaveUp;
      }
      table = cache_->transitions.data();
    }
    if (entry & kFlagA) found = q;
    if ((entry & kFlagB) || q == begin) break;
    state = entry & ~kFlags;
    --q;
  }
  if (found == nullptr) return Result::kNoMatch;
  *matchStart = found;
  return Result::kMatch;
}

}  // namespace brisko::regex
