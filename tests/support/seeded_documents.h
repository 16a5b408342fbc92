// Seeded random documents for the round trips of the formats with a grammar: a fixed
// seed makes every run the same, and the first document that fails is shrunk to the
// smallest one that still fails, which the report shows with its seed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using SeededRandom = std::mt19937;

inline int Between(SeededRandom& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
inline bool Chance(SeededRandom& rng, int percent) { return Between(rng, 0, 99) < percent; }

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
    std::string why = run.check(doc);
    if (why.empty()) continue;
    for (bool shrunk = true; shrunk;) {
      shrunk = false;
      for (Doc& candidate : run.smaller(doc)) {
        std::string still = run.check(candidate);
        if (still.empty()) continue;
        doc = std::move(candidate);
        why = std::move(still);
        shrunk = true;
        break;
      }
    }
    return "seed " + std::to_string(seed) + ": " + why + "\nsmallest failing document:\n" + run.describe(doc);
  }
  return {};
}
