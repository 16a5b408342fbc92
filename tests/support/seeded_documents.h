// Seeded random documents for the round trips of the formats with a grammar: a fixed
// seed makes every run the same, and the first document that fails is shrunk to the
// smallest one that still fails, which the report shows with its seed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

class SeededRandom {
 public:
  explicit SeededRandom(uint32_t seed) : engine_(seed) {}

  // 0 to n - 1 (n > 0). The modulo keeps the sequence free of the library's distributions,
  // whose output the standard leaves open, so a seed names the same document everywhere.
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

inline int Between(SeededRandom& rng, int lo, int hi) { return rng.Between(lo, hi); }
inline bool Chance(SeededRandom& rng, int percent) { return rng.Chance(percent); }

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

// `n` bytes, never NUL, half of them control bytes (1-31, 127) or bytes above 127, where
// code pages and terminators go wrong.
inline std::string RandomTextBytes(SeededRandom& rng, std::size_t n) {
  std::string text(n, ' ');
  for (char& c : text) {
    switch (Between(rng, 0, 3)) {
      case 0: c = static_cast<char>(Between(rng, 1, 31)); break;
      case 1: c = static_cast<char>(Between(rng, 127, 255)); break;
      default: c = static_cast<char>(Between(rng, 32, 126)); break;
    }
  }
  return text;
}

// The bytes in quotes, each outside printable ASCII (and the backslash and the quote) as \xNN.
inline std::string Escaped(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

template <typename Doc>
struct SeededRun {
  std::function<Doc(SeededRandom&)> make;
  std::function<std::string(const Doc&)> check;            // empty when the document passes
  std::function<std::vector<Doc>(const Doc&)> smaller;     // documents each smaller than this one
  std::function<std::string(const Doc&)> describe;
};

// Checks the documents of seeds first, first + 1, ... first + count - 1. Empty when all
// pass; else the first failing seed, its fault, and the smallest document that still fails.
template <typename Doc>
std::string RunSeeded(const SeededRun<Doc>& run, uint32_t first, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t seed = first + static_cast<uint32_t>(i);
    SeededRandom rng(seed);
    Doc doc = run.make(rng);
    if (run.check(doc).empty()) continue;
    doc = ShrinkWhileFailing(std::move(doc), run.smaller, [&](const Doc& d) { return !run.check(d).empty(); });
    const std::string why = run.check(doc);
    return "seed " + std::to_string(seed) + ": " + why + "\nsmallest failing document:\n" + run.describe(doc);
  }
  return {};
}
