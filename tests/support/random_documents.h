// What the seeded generators of random legal documents share: a random source that gives
// the same sequence for a seed on every platform, and the shrinking of a failing document
// to the smallest one that still fails.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

class SeededRandom {
 public:
  explicit SeededRandom(uint32_t seed) : engine_(seed) {}

  // 0 to n - 1 (n > 0). The modulo keeps the sequence free of the library's distributions,
  // whose output the standard leaves open.
  int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  std::mt19937 engine_;
};

// The smallest document that still fails: `smaller(doc)` gives documents one step smaller
// (a line or an operand dropped); the first that still `fails` is taken, until none does.
template <class Doc, class Smaller, class Fails>
Doc ShrinkWhileFailing(Doc doc, Smaller smaller, Fails fails) {
  for (bool shrunk = true; shrunk;) {
    shrunk = false;
    for (Doc& candidate : smaller(doc)) {
      if (!fails(candidate)) continue;
      doc = std::move(candidate);
      shrunk = true;
      break;
    }
  }
  return doc;
}
