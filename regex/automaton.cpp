/*
 * Builds the tables the linear-time matcher runs from a program: the steps' byte sets as one
 * membership table, a context for each pair of byte kinds, and, for each origin (the start or
 * after a step) and each of the eight contexts, the follow list that Closure finds in order of
 * preference. Byte classes and the start tables come last; the start tables read the start
 * origin's follow lists.
 */
#include "regex/automaton.h"

#include <algorithm>
#include <iterator>

namespace brisko::regex {

namespace {

// The context of a position: which assertions hold there.
constexpr unsigned kAtWordBoundary = 1;
constexpr unsigned kAtLineStart = 2;
constexpr unsigned kAtLineEnd = 4;

// Tests an assertion against the context bits; kNotWordBoundary is the only one that holds when
// its bit is clear.
bool holds(Assertion assertion, unsigned context) {
  switch (assertion) {
    case Assertion::kWordBoundary:
      return (context & kAtWordBoundary) != 0;
    case Assertion::kNotWordBoundary:
      return (context & kAtWordBoundary) == 0;
    case Assertion::kLineStart:
      return (context & kAtLineStart) != 0;
    case Assertion::kLineEnd:
      return (context & kAtLineEnd) != 0;
  }
  return false;
}

// Walks the non-consuming instructions from one origin depth first, in order of preference,
// listing each consuming step it reaches once; stamps let every run reuse seen_ and listed_
// without clearing them.
class Closure {
 public:
  Closure(const std::vector<Inst>& code, std::uint32_t steps)
      : code_(code),
        steps_(steps),
        seen_(code.size() << kMaxEmptyDepth, 0),
        listed_(steps + 1, 0) {}

  // Instructions visited so far, by all runs.
  std::size_t work() const { return work_; }

  // Returns whether the result depends on the context.
  bool run(std::uint32_t origin, unsigned context, std::vector<std::uint16_t>& out) {
    ++stamp_;
    bool usedContext = false;
    stack_.clear();
    stack_.push_back({origin, 0});
    while (!stack_.empty()) {
      const Item item = stack_.back();
      stack_.pop_back();
      ++work_;
      const Inst& inst = code_[item.pc];
      // Only the low inst.depth flag bits count, so states that differ only in other bits are
      // visited once; e.g. depth 1 keeps only bit 0.
      const unsigned flags = item.flags & ((1u << inst.depth) - 1);
      std::uint32_t& seen = seen_[(item.pc << kMaxEmptyDepth) | flags];
      if (seen == stamp_) continue;
      seen = stamp_;
      switch (inst.op) {
        case Op::kStep:
          if (listed_[inst.x] != stamp_) {
            listed_[inst.x] = stamp_;
            out.push_back(static_cast<std::uint16_t>(inst.x));
          }
          break;
        // What is still on the stack is less preferred than the match, and is not listed.
        case Op::kMatch:
          out.push_back(static_cast<std::uint16_t>(steps_));
          return usedContext;
        case Op::kJump:
          stack_.push_back({inst.x, flags});
          break;
        case Op::kSplit:
          // y is pushed first so that x is popped and explored first, which gives x preference.
          stack_.push_back({inst.y, flags});
          stack_.push_back({inst.x, flags});
          break;
        case Op::kAssert:
          // Any assertion that is met makes the list depend on the context, even one that fails.
          usedContext = true;
          if (holds(static_cast<Assertion>(inst.arg), context)) {
            stack_.push_back({item.pc + 1, flags});
          }
          break;
        case Op::kIterStart:
          // Sets the bit of iteration arg; since kStep ends a path, a kIterEnd that still sees the
          // bit was reached without taking a byte.
          stack_.push_back({item.pc + 1, flags | (1u << inst.arg)});
          break;
        case Op::kIterEnd:
          if (flags & (1u << inst.arg)) {
            stack_.push_back({inst.x, flags});  // an empty iteration ends the repeat
          } else {
            stack_.push_back({item.pc + 1, flags});
          }
          break;
      }
    }
    return usedContext;
  }

 private:
  struct Item {
    std::uint32_t pc;
    unsigned flags;
  };
  const std::vector<Inst>& code_;
  std::uint32_t steps_;
  std::vector<std::uint32_t> seen_;
  std::vector<std::uint32_t> listed_;
  std::vector<Item> stack_;
  std::uint32_t stamp_ = 0;
  std::size_t work_ = 0;
};

}  // namespace

bool buildAutomaton(const Program& program, Automaton& automaton, const AutomatonLimits& limits) {
  static_assert(Automaton::kWordBoundary == kAtWordBoundary &&
                Automaton::kLineStart == kAtLineStart && Automaton::kLineEnd == kAtLineEnd);
  Automaton& r = automaton;
  r = Automaton();
  const Program& emitter = program;
  const std::vector<Inst>& code = emitter.code;
  r.steps = static_cast<std::uint32_t>(emitter.stepSet.size());

  // Each set becomes a 256-byte row of member; step s reads row setRow[s], so a step on set 2
  // reads from offset 512.
  r.member.reserve(emitter.sets.size() * 256);
  for (const ByteSet& set : emitter.sets) r.member.insert(r.member.end(), set.begin(), set.end());
  for (const std::uint32_t set : emitter.stepSet) r.setRow.push_back(set * 256);

  // Byte kinds for the context, and the context of each pair of kinds.
  enum : std::uint8_t { kWord, kReturn, kNewline, kSeparator, kOther };
  for (unsigned c = 0; c < 256; ++c) {
    std::uint8_t kind = kOther;
    if (c == '\r') {
      kind = kReturn;
    } else if (c == '\n') {
      kind = kNewline;
    } else if (c == '\f') {
      kind = kSeparator;
    }
    // A line separator that is also a word byte would need kinds of its own.
    if (emitter.word[c]) {
      if (kind != kOther) return false;
      kind = kWord;
    }
    r.byteKind[c] = kind;
  }
  // Example: a word byte before the end of the text gives word boundary and line end, 1 | 4 = 5;
  // between "\r" and "\n" neither line start nor line end holds, so CRLF counts as one separator.
  for (unsigned before = 0; before < Automaton::kByteKinds; ++before) {
    for (unsigned after = 0; after < Automaton::kByteKinds; ++after) {
      const bool atStart = before == Automaton::kNoByte;
      const bool atEnd = after == Automaton::kNoByte;
      const bool separatorBefore = before == kReturn || before == kNewline || before == kSeparator;
      const bool separatorAfter = after == kReturn || after == kNewline || after == kSeparator;
      const bool insideCrLf = before == kReturn && after == kNewline;
      unsigned context = 0;
      if ((before == kWord) != (after == kWord)) context |= Automaton::kWordBoundary;
      if (atStart || (separatorBefore && !insideCrLf)) context |= Automaton::kLineStart;
      if (atEnd || (separatorAfter && !insideCrLf)) context |= Automaton::kLineEnd;
      r.context[before * Automaton::kByteKinds + after] = static_cast<std::uint8_t>(context);
    }
  }

  // The follow lists: from the start (origin 0) and from after each step.
  std::vector<std::uint32_t> origins(r.steps + 1, 0);
  for (std::uint32_t pc = 0; pc < code.size(); ++pc) {
    if (code[pc].op == Op::kStep) origins[code[pc].x] = pc + 1;
  }
  origins[r.steps] = 0;
  r.next.assign(static_cast<std::size_t>(r.steps + 1) * Automaton::kContexts * 2, 0);
  Closure closure(code, r.steps);
  for (std::uint32_t origin = 0; origin <= r.steps; ++origin) {
    // True at first so that context 0 is always computed; a list that no assertion touched is then
    // reused for the other contexts.
    bool dependsOnContext = true;
    for (unsigned context = 0; context < Automaton::kContexts; ++context) {
      const std::size_t slot =
          (static_cast<std::size_t>(origin) * Automaton::kContexts + context) * 2;
      // Copies the previous context's bounds, so all contexts share the entries of context 0.
      if (context > 0 && !dependsOnContext) {
        r.next[slot] = r.next[slot - 2];
        r.next[slot + 1] = r.next[slot - 1];
        continue;
      }
      r.next[slot] = static_cast<std::uint32_t>(r.follow.size());
      dependsOnContext = closure.run(origins[origin], context, r.follow);
      r.next[slot + 1] = static_cast<std::uint32_t>(r.follow.size());
      r.buildWork = closure.work();
      // Checked after each run, so one run may go past a limit before building fails.
      if (r.follow.size() > limits.follow || closure.work() > limits.closureWork) return false;
    }
  }

  // Byte classes: the kinds of the context, split by every distinct set.
  {
    // The starting classes are the byte kinds, numbered in order of the first byte of each kind;
    // 0xFF marks a kind not yet numbered.
    std::uint8_t kindClass[Automaton::kByteKinds];
    std::fill(std::begin(kindClass), std::end(kindClass), 0xFF);
    unsigned classes = 0;
    for (unsigned c = 0; c < 256; ++c) {
      std::uint8_t& cls = kindClass[r.byteKind[c]];
      if (cls == 0xFF) cls = static_cast<std::uint8_t>(classes++);
      r.byteClass[c] = cls;
    }
    // Each set splits every class into members and non-members, renumbered in order of first byte;
    // e.g. one class holding every byte and a set of digits give class 0 below '0', 1 for the
    // digits, and 0 again after '9'.
    for (std::size_t row = 0; row < r.member.size(); row += 256) {
      std::uint16_t split[512];
      std::fill(split, split + 2 * classes, 0xFFFF);
      unsigned refined = 0;
      for (unsigned c = 0; c < 256; ++c) {
        std::uint16_t& cls = split[r.byteClass[c] * 2 + r.member[row + c]];
        if (cls == 0xFFFF) cls = static_cast<std::uint16_t>(refined++);
        r.byteClass[c] = static_cast<std::uint8_t>(cls);
      }
      classes = refined;
    }
    r.byteClasses = classes;
  }

  // Where a search may begin.
  r.startByte.assign(Automaton::kContexts * 256, 0);
  for (unsigned context = 0; context < Automaton::kContexts; ++context) {
    const std::size_t slot =
        (static_cast<std::size_t>(r.steps) * Automaton::kContexts + context) * 2;
    for (std::uint32_t i = r.next[slot]; i < r.next[slot + 1]; ++i) {
      const std::uint32_t step = r.follow[i];
      // The start list reaching the match means an empty match is possible at a position of this
      // context.
      if (step == r.steps) {
        r.startMatch[context] = 1;
        continue;
      }
      for (unsigned c = 0; c < 256; ++c) {
        if (r.member[r.setRow[step] + c]) r.startByte[context * 256 + c] = 1;
      }
    }
  }
  return true;
}

}  // namespace brisko::regex
