/*
 * Converts proposed values between the variant's alternatives and runs check lists.
 * CheckProposedValue and ItemApplies walk the same list up to the double-null pair but take
 * disjoint pairs: the first runs only rules, the second only predicates.
 */
#include "dictionary/item_check.h"

#include <type_traits>

uint32_t WholeOf(const ProposedValue& value) {
  return std::visit(
      [](auto v) -> uint32_t {
        using T = decltype(v);
        if constexpr (std::is_same_v<T, std::string_view>) {
          return 0;
        } else if constexpr (std::is_same_v<T, float>) {
          // NaN, zero and negative floats all fail v > 0 and read 0.
          if (!(v > 0)) return 0;
          // The float literal rounds to 2^32, so anything from there up saturates and the cast
          // below stays in range. E.g. 3.9f gives 3.
          return v >= 4294967295.0f ? 4294967295u : static_cast<uint32_t>(v);
        } else {
          // The byte and the 16- and 32-bit alternatives widen unchanged.
          return v;
        }
      },
      value);
}

double RealOf(const ProposedValue& value) {
  return std::visit(
      [](auto v) -> double {
        if constexpr (std::is_same_v<decltype(v), std::string_view>) return 0;
        else return static_cast<double>(v);
      },
      value);
}

std::string_view TextOf(const ProposedValue& value) {
  const auto* text = std::get_if<std::string_view>(&value);
  return text ? *text : std::string_view();
}

CheckOutcome CheckProposedValue(const CheckList* list, const ConfigImage& image, const ProposedValue& value,
                                int first, int second) {
  // A warning is only remembered, because a later rule that refuses still takes precedence over
  // it.
  CheckOutcome warning{kCheckAccepted, nullptr};
  if (list == nullptr) return warning;
  // Only a pair with both fields null ends the walk, so a pair that has a message but no check is
  // stepped over.
  for (const CheckPair* pair = list->pairs; pair->check != nullptr || pair->message != nullptr; ++pair) {
    if (pair->check == nullptr || IsApplicabilityPair(*pair)) continue;
    const int result = pair->check(image, value, first, second);
    // Malformed and conflict both stop the walk at once, and the rules after them are not run.
    if (result == kCheckConflict || result == kCheckMalformed) return {result, pair->message};
    if (result == kCheckWarning && warning.message == nullptr) warning = {result, pair->message};
  }
  return warning;
}

bool ItemApplies(const CheckList* list, const ConfigImage& image, int first, int second) {
  if (list == nullptr) return true;
  for (const CheckPair* pair = list->pairs; pair->check != nullptr || pair->message != nullptr; ++pair) {
    if (pair->check != nullptr && IsApplicabilityPair(*pair) &&
        pair->check(image, ProposedValue(uint8_t{0}), first, second) == 0)
      return false;
  }
  return true;
}

int AlwaysAccepted(const ConfigImage&, const ProposedValue&, int, int) { return kCheckAccepted; }

int AlwaysWarning(const ConfigImage&, const ProposedValue&, int, int) { return kCheckWarning; }
