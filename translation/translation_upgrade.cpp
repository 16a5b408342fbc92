#include "translation/translation_upgrade.h"

#include <span>

const float TranslationRevisionList[kTranslationRevisionCount + 1] = {
    0.00f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.09f, 0.10f, 0.11f, 0.12f,
    0.13f, 0.14f, 0.15f, 0.16f, 0.17f, 0.18f, 0.19f, 0.20f, 0.21f, 0.22f, 0.23f, 0.24f, -1.0f};

namespace {

// The changes of the text list from one revision to the next. Each list is in ascending
// order of magnitude; a repeated entry inserts several texts at one place.
constexpr int kStep1[] = {
    24, 24, 24, 594, 761, 761, 1262, 1263, 1263, 1263, 1425, 1425
};
constexpr int kStep2[] = {
    151, 151, 151, 265, 269, 271, 271, 975, 975, 975
};
constexpr int kStep4[] = {
    531, 531, 531, 531, 531, 531, 1000
};
constexpr int kStep5[] = {
    611, 689, 754, 754, 1013, 1013, 1013, 1013, 1013
};
constexpr int kStep6[] = {
    0, 720, 721, 758, 791, 791, 803, 803, 803, 803, 811, 822, 827, 827, 1138, 1147, 1555
};
constexpr int kStep7[] = {
    1067
};
constexpr int kStep10[] = {
    491, 496, 537, 0, 537, 0, 538, 0, 539, 0, 540, 549, 554, 1068, 1068
};
constexpr int kStep12[] = {
    154, 0, 494, 540, 540, 540, 540, 1039, 1106, 1108
};
constexpr int kStep13[] = {
    493, 493, 493, 493, 493, 493, 493, 499, 499, 499, 499, 499, 0, 501, 545, 545, 549, 549, 549, 549,
    549, 549, 549, 549, 549, 549, 549, 0, 568, 1081, 1081, 1081, 1081, 1081, 1081, 1081, 1081, 1081, 0,
    1113, 0, 1114, 0, 1115, 1116, 1116, 1197, 1197, 1197, 1197, 1197
};
constexpr int kStep15[] = {
    16, 61, 62, 62, 62, 62, 62, 189, 442, 0, 462, 647, 647, 666, 717, 724, 726, 795, 830, 833, 855,
    855, 867, 867, 867, 867, 867, 867, 867, 867, 937, 1100, 0, 1151, 1206, 1477, 1526, 1526, 1526,
    1526, 1544, 1544, 1544, 1544, 1544, 1544, 1544
};
constexpr int kStep17[] = {
    1398, -1636, 0, 1638, 0, 1639, 1640, 1640, 1640, 1640, -1641, 0, 1643, 0, 1644, 0, 1645, 0, 1646,
    0, 1650, 0, 1651, 0, 1652, 0, 1653, 0, 1654, -1655, 1656, 1656, 0, 1656, 0, 1657, 0, 1658, 0, 1659,
    0, 1660, 0, 1661, 0, 1662, -1663
};
constexpr int kStep20[] = {
    36, 36, 179, 179, 179, 179, 179, 179, 179, 197, 271, 273, 321, 324, 366, 366, 366, 366, 366, 366,
    366, 366, 366, 366, 366, 366, 366, 366, 366, 366, 366, 366, 664, 673, 746, 746, 1021, 1021, 1021,
    1021, 1021, 1159, 1184, 1237, 1252, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285,
    1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285, 1285,
    1285, 1285, 1354, 1403
};
constexpr int kStep23[] = {
    0, 482, 483, 483, 0, 846, 847, 847
};

// Step k belongs to revision k. Revision 0.20 dropped no text and gained 75; the count
// once written beside it said 74, which would have left the last insertion undone.
constexpr std::span<const int> kSteps[kTranslationRevisionCount] = {
    {},      kStep1,  kStep2, {},      kStep4, kStep5, kStep6, kStep7, {},
    {},      kStep10, {},     kStep12, kStep13, {},    kStep15, {},    kStep17,
    {},      {},      kStep20, {},     {},      kStep23, {}};

}  // namespace

int FindTranslationRevision(float revision) {
  for (std::size_t k = 0; TranslationRevisionList[k] != -1.0f; ++k)
    if (TranslationRevisionList[k] == revision) return static_cast<int>(k);
  return -1;
}

bool ApplyTranslationUpgradeStep(std::vector<std::string>& texts, int step) {
  if (step < 0 || step >= static_cast<int>(kTranslationRevisionCount)) return false;
  const std::span<const int> entries = kSteps[step];
  if (entries.empty()) return false;
  // One pass over the texts as they were when the step began: i counts the old texts,
  // b is where old text i stands now.
  const long n = static_cast<long>(texts.size());
  std::size_t j = 0;
  long b = 0;
  for (long i = 0; i <= n; ++i, ++b) {
    while (j < entries.size()) {
      const int e = entries[j];
      if (e == 0) {
        j += 2;
      } else if (e == i) {
        texts.insert(texts.begin() + b, std::string());
        ++b;
        ++j;
      } else if (e == -i && b < static_cast<long>(texts.size())) {
        texts.erase(texts.begin() + b);
        --b;
        ++j;
      } else {
        break;
      }
    }
    if (j >= entries.size()) break;
  }
  return true;
}
