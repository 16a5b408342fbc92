// The revisions of the controller's text list that a translation file may come from,
// and the steps that bring an older file's texts to today's list: each step inserts an
// empty text where the list gained one and drops the texts that it lost.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The version words a translation file can carry: 0.00, 0.01, ... 0.24 as single-precision
// values, then -1.0, which ends the list.
inline constexpr std::size_t kTranslationRevisionCount = 25;
extern const float TranslationRevisionList[kTranslationRevisionCount + 1];

// The position of `revision` in the list, compared exactly; -1 when it is not there.
int FindTranslationRevision(float revision);

// Applies step `step` (0 to 24) to `texts`. Each entry e of a step: e > 0 inserts one
// empty text before the text that had index e before the step; e < 0 drops the text that
// had index -e; 0 passes over itself and the entry after it. Returns false, with the
// texts unchanged, for a step without entries.
bool ApplyTranslationUpgradeStep(std::vector<std::string>& texts, int step);
