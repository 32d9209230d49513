/*
 * Finds the leftmost, most preferred match of a compiled expression, first with the lazy forward
 * and reverse DFAs and otherwise by simulating every path of the automaton at once. compile checks
 * that Boost.Regex accepts the source, parses it, emits a program, builds the automaton from it,
 * and then makes the two DFAs with the given cache budget. search asks the forward machine where
 * the match ends and the reverse machine where it begins. When either machine gives up, search
 * calls simulate on the whole text again from begin. simulate keeps threads in order of preference
 * and cuts the less preferred ones once a match is found.
 */
#include "regex/linear_regex.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "regex/byte_sets.h"
#include "regex/program.h"
#include "regex/syntax.h"

namespace brisko {

LinearRegex::LinearRegex() = default;
LinearRegex::~LinearRegex() = default;

std::unique_ptr<const LinearRegex> LinearRegex::compile(const std::string& source) {
  return compile(source, regex::kDfaCacheBudget);
}

std::unique_ptr<const LinearRegex> LinearRegex::compile(const std::string& source,
                                                        std::size_t dfaBudget) {
  // Boost refuses it; so does this.
  if (regex::compileQuietly(source).status() != 0) return nullptr;
  regex::Node root;
  if (!regex::parse(source, root)) return nullptr;
  regex::Program program;
  if (!regex::emitProgram(root, program)) return nullptr;
  std::unique_ptr<LinearRegex> compiled(new LinearRegex());
  if (!regex::buildAutomaton(program, compiled->automaton_)) return nullptr;
  // Only made after the automaton is complete, since both machines are built from it.
  compiled->makeDfa(dfaBudget);
  return compiled;
}

std::unique_ptr<const LinearRegex> LinearRegex::withDfaBudget(std::size_t dfaBudget) const {
  std::unique_ptr<LinearRegex> copy(new LinearRegex());
  copy->automaton_ = automaton_;
  copy->makeDfa(dfaBudget);
  return copy;
}

void LinearRegex::makeDfa(std::size_t budget) {
  // With a zero budget both pointers stay null, so every search goes straight to simulate.
  if (budget == 0) return;
  forward_ = std::make_unique<regex::Dfa>(automaton_, regex::Dfa::Direction::kForward, budget);
  reverse_ = std::make_unique<regex::Dfa>(automaton_, regex::Dfa::Direction::kReverse, budget);
}

bool LinearRegex::search(const char* begin, const char* end, const char** matchBegin,
                         const char** matchEnd) const {
  const char* stoppedAt = nullptr;
  // The stopping point is dropped; this overload only reports the match.
  return search(begin, end, matchBegin, matchEnd, &stoppedAt);
}

bool LinearRegex::search(const char* begin, const char* end, const char** matchBegin,
                         const char** matchEnd, const char** stoppedAt) const {
  if (forward_) {
    using Result = regex::Dfa::Result;
    const auto* const first = reinterpret_cast<const unsigned char*>(begin);
    const auto* const last = reinterpret_cast<const unsigned char*>(end);
    const unsigned char* foundEnd = nullptr;
    const unsigned char* stop = nullptr;
    const Result forward = forward_->searchForward(first, last, &foundEnd, &stop);
    // A definite no-match needs no fallback: the forward machine read far enough to rule out every
    // start.
    if (forward == Result::kNoMatch) {
      *stoppedAt = reinterpret_cast<const char*>(stop);
      return false;
    }
    if (forward == Result::kMatch) {
      const unsigned char* found = nullptr;
      const Result reverse = reverse_->searchReverse(first, foundEnd, last, &found);
      assert(reverse != Result::kNoMatch);  // the forward machine saw a match end there
      if (reverse == Result::kMatch) {
        *matchBegin = reinterpret_cast<const char*>(found);
        *matchEnd = reinterpret_cast<const char*>(foundEnd);
        *stoppedAt = reinterpret_cast<const char*>(stop);
        return true;
      }
    }
  }
  // Reached when either machine gave up; the simulation starts again from begin, not from where
  // the DFA stopped.
  return simulate(begin, end, matchBegin, matchEnd, stoppedAt);
}

bool LinearRegex::simulate(const char* begin, const char* end, const char** matchBegin,
                           const char** matchEnd, const char** stoppedAt) const {
  const regex::Automaton& a = automaton_;
  const std::uint32_t steps = a.steps;
  constexpr unsigned kContexts = regex::Automaton::kContexts;
  constexpr unsigned kByteKinds = regex::Automaton::kByteKinds;
  constexpr std::uint8_t kNoByte = regex::Automaton::kNoByte;
  struct Thread {
    std::uint32_t step;
    const unsigned char* start;
  };
  // Two lists of threads (at the current and at the next position), each
  // with an index from step to place for the test "already listed".
  std::vector<Thread> threads(static_cast<std::size_t>(steps) * 2 + 2);
  // The zero fill is not needed for correctness: the test in the loop also compares the listed
  // step, so stale places are harmless.
  std::vector<std::uint32_t> places(static_cast<std::size_t>(steps) * 2 + 2, 0);
  Thread* current = threads.data();
  Thread* following = current + steps + 1;
  std::uint32_t* currentPlace = places.data();
  std::uint32_t* followingPlace = currentPlace + steps + 1;
  std::uint32_t currentSize = 0;

  const auto* const first = reinterpret_cast<const unsigned char*>(begin);
  const auto* const last = reinterpret_cast<const unsigned char*>(end);
  const unsigned char* p = first;
  bool matched = false;
  const unsigned char* found = nullptr;
  const unsigned char* foundEnd = nullptr;

  std::uint8_t kindBefore = kNoByte;
  std::uint8_t kindAt = p < last ? a.byteKind[*p] : kNoByte;
  // Assertions are decided from the kinds of the bytes before and at a position; kNoByte before
  // the first byte treats begin as the start of the text.
  unsigned context = a.context[kindBefore * kByteKinds + kindAt];
  for (;;) {
    if (!matched) {
      if (currentSize == 0) {
        // No thread alive: move on to where a match may begin.
        while (p < last && !a.startMatch[context] && !a.startByte[context * 256 + *p]) {
          ++p;
          kindBefore = kindAt;
          kindAt = p < last ? a.byteKind[*p] : kNoByte;
          context = a.context[kindBefore * kByteKinds + kindAt];
        }
      }
      // A match beginning here is the least preferred of all.
      const std::size_t slot = (static_cast<std::size_t>(steps) * kContexts + context) * 2;
      for (std::uint32_t i = a.next[slot]; i < a.next[slot + 1]; ++i) {
        const std::uint32_t step = a.follow[i];
        if (step == steps) {
          matched = true;
          found = p;
          foundEnd = p;
          break;
        }
        const std::uint32_t place = currentPlace[step];
        // Sparse-set test: a step already listed at this position keeps its earlier, more
        // preferred thread.
        if (place < currentSize && current[place].step == step) continue;
        currentPlace[step] = currentSize;
        current[currentSize++] = {step, p};
      }
    }
    // Once matched, no new starts are added, so the loop runs only until the surviving threads
    // die.
    if (currentSize == 0 || p == last) break;

    // Every thread takes the byte at p, in order of preference.
    const unsigned char c = *p;
    const std::uint8_t kindAfter = p + 1 < last ? a.byteKind[p[1]] : kNoByte;
    // Steps reached after taking c are closed under the context between c and the byte after it.
    const unsigned nextContext = a.context[kindAt * kByteKinds + kindAfter];
    std::uint32_t followingSize = 0;
    for (std::uint32_t t = 0; t < currentSize; ++t) {
      const Thread thread = current[t];
      if (!a.member[a.setRow[thread.step] + c]) continue;
      const std::size_t slot =
          (static_cast<std::size_t>(thread.step) * kContexts + nextContext) * 2;
      const std::uint32_t listEnd = a.next[slot + 1];
      bool cut = false;
      for (std::uint32_t i = a.next[slot]; i < listEnd; ++i) {
        const std::uint32_t step = a.follow[i];
        if (step == steps) {
          // A match; every thread after this one is less preferred.
          matched = true;
          // Later matches come only from threads ahead of the cut, so the final bounds belong to
          // the most preferred path; a greedy repeat therefore extends the match.
          found = thread.start;
          foundEnd = p + 1;
          cut = true;
          break;
        }
        const std::uint32_t place = followingPlace[step];
        if (place < followingSize && following[place].step == step) continue;
        followingPlace[step] = followingSize;
        following[followingSize++] = {step, thread.start};
      }
      if (cut) break;
    }
    std::swap(current, following);
    std::swap(currentPlace, followingPlace);
    currentSize = followingSize;
    ++p;
    kindBefore = kindAt;
    kindAt = kindAfter;
    context = nextContext;
  }
  *stoppedAt = reinterpret_cast<const char*>(p);
  if (!matched) return false;
  *matchBegin = reinterpret_cast<const char*>(found);
  *matchEnd = reinterpret_cast<const char*>(foundEnd);
  return true;
}

}  // namespace brisko
