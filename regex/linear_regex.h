// Regular-expression search in time linear in the text, for the expressions
// the link finder uses, with the same results as Boost.Regex.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "regex/automaton.h"
#include "regex/dfa.h"

namespace brisko {

// A compiled expression in Perl syntax (Boost.Regex's default syntax and
// default match flags), searched by simulating all matching paths at once
// and keeping their order of preference, so that the match found is the one
// a backtracking search reports: the leftmost start, and from there the
// first match in the order the expression prefers. Only the bounds of the
// whole match are reported.
//
// Compiling runs in three stages: parsing (regex/syntax.h), building
// the program (regex/program.h) and its automaton
// (regex/automaton.h). What is supported is what the parser takes;
// each byte is classified by asking Boost.Regex itself (the platform's
// default traits, regex/byte_sets.h), so classes, and letter case
// under the i modifier, agree with it byte for byte.
//
// A search runs the lazy DFA (regex/dfa.h) made from the same automaton:
// the forward machine finds where the match ends, the reverse one where it
// starts; where either gives up (its cache thrashes), the search is made
// again by the simulation of all paths, which gives the same result. Both
// ways cost time linear in the text.
//
// For successive searches over one text, as the link finder makes them, see
// regex/linear_matches.h: their total time stays linear too.
//
// Searching changes the DFA's cache: a compiled expression is for one thread.
class LinearRegex {
 public:
  // nullptr when Boost.Regex refuses `source`, or when it uses anything not
  // supported here or grows too large; the caller then keeps using Boost.
  static std::unique_ptr<const LinearRegex> compile(const std::string& source);

  // The same with `dfaBudget` the cache budget of each of the two DFA
  // machines (0: no DFA, every search by the simulation), so that the
  // clearing and giving up of the cache can be exercised and compared.
  static std::unique_ptr<const LinearRegex> compile(const std::string& source,
                                                    std::size_t dfaBudget);

  // This expression with another DFA cache budget, compiled no more (its
  // automaton copied), with a fresh cache.
  std::unique_ptr<const LinearRegex> withDfaBudget(std::size_t dfaBudget) const;

  // As boost::regex_search(begin, end, match, expression) with the default
  // flags: `begin` is taken as the start of the text. On a match, stores its
  // bounds and returns true. Time linear in end - begin; memory bounded by
  // the size of the compiled expression.
  bool search(const char* begin, const char* end, const char** matchBegin,
              const char** matchEnd) const;

  // The same search; `*stoppedAt` is where it stopped reading the text (the
  // work it did is proportional to stoppedAt - begin, at most end - begin).
  bool search(const char* begin, const char* end, const char** matchBegin, const char** matchEnd,
              const char** stoppedAt) const;

  // The search by the simulation of all paths alone (as the DFA falls back
  // to it), with the same results.
  bool simulate(const char* begin, const char* end, const char** matchBegin, const char** matchEnd,
                const char** stoppedAt) const;

  const regex::Automaton& automaton() const { return automaton_; }
  // The DFA's two machines, nullptr without a DFA.
  const regex::Dfa* forwardDfa() const { return forward_.get(); }
  const regex::Dfa* reverseDfa() const { return reverse_.get(); }

  ~LinearRegex();
  LinearRegex(const LinearRegex&) = delete;
  LinearRegex& operator=(const LinearRegex&) = delete;

 private:
  LinearRegex();
  void makeDfa(std::size_t budget);
  regex::Automaton automaton_;
  // Made from automaton_; their caches change as searches run.
  std::unique_ptr<regex::Dfa> forward_;
  std::unique_ptr<regex::Dfa> reverse_;
};

}  // namespace brisko
