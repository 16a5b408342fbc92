// The controller's rules for accepting a new value of a program code, as the catalogue
// carries them: each item may point at a check list, an ordered list of (check, message)
// pairs ended by a pair of two nulls. A check is either a rule, whose message is what the
// controller shows when the rule refuses or warns, or an applicability predicate, paired
// with the message "Noentry", which tells whether the item applies at all in the present
// configuration. The program keeps the lists with the catalogue; nothing runs them when a
// value is edited (the controller applies its own rules when it receives the value).
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "dictionary/literals.h"

struct ConfigImage;

// What a rule answers.
inline constexpr int kCheckAccepted = 1;
inline constexpr int kCheckWarning = 2;    // accepted, and the message is a warning
inline constexpr int kCheckConflict = 3;   // refused: conflicts with another setting
inline constexpr int kCheckMalformed = 4;  // refused: malformed or out of range

// A proposed new value in the item's own type: a byte, a 16- or 32-bit number, a float or
// a text.
using ProposedValue = std::variant<uint8_t, uint16_t, uint32_t, float, std::string_view>;

// The value as a whole number (a float is cut toward zero and held to 0..2^32-1; a text
// is 0), as a real number (a text is 0), or as text (empty for a number).
uint32_t WholeOf(const ProposedValue& value);
double RealOf(const ProposedValue& value);
std::string_view TextOf(const ProposedValue& value);

// A rule or a predicate. The first index selects the load arm, or the recipe for a recipe
// item; the second the meter or product within the arm. Checks of single items ignore
// both, and the date and time entries, which belong to no item, carry the rest of the
// date in them (see entry_checks.h). Predicates ignore the value.
using ItemCheck = int (*)(const ConfigImage& image, const ProposedValue& value, int first, int second);

struct CheckPair {
  ItemCheck check;
  LiteralRef message;
};

// The pairs run up to the first pair whose check and message are both null.
struct CheckList {
  const CheckPair* pairs;
};

inline constexpr CheckPair kEndOfChecks = {nullptr, nullptr};

// The slot of "Noentry", the message that marks a predicate.
inline constexpr int kNoEntrySlot = 1105;
inline bool IsApplicabilityPair(const CheckPair& pair) { return pair.message == &LiteralTable[kNoEntrySlot]; }

struct CheckOutcome {
  int result;          // one of the four answers above
  LiteralRef message;  // the refusing or warning rule's message; null when accepted
};

// Runs the list's rules in order (its predicates are skipped): the first refusal, else the
// first warning, else accepted. A null list accepts everything.
CheckOutcome CheckProposedValue(const CheckList* list, const ConfigImage& image, const ProposedValue& value,
                                int first, int second);

// Whether the item applies: every predicate of the list answers non-zero. An item without
// a list or without predicates applies.
bool ItemApplies(const CheckList* list, const ConfigImage& image, int first, int second);

// A check that exists once per port, input, output, injector, factor or other member is
// written once with the member as a parameter; ForMember binds one member to make the
// check a list holds.
using MemberCheck = int (*)(const ConfigImage& image, int member, const ProposedValue& value, int first,
                            int second);

template <MemberCheck Family, int kMember>
int ForMember(const ConfigImage& image, const ProposedValue& value, int first, int second) {
  return Family(image, kMember, value, first, second);
}

// The rule that answers every value with acceptance ("Too many additive injectors
// defined.", the pulse sample count) and the one that answers every value with a
// warning (the archived user text).
int AlwaysAccepted(const ConfigImage& image, const ProposedValue& value, int first, int second);
int AlwaysWarning(const ConfigImage& image, const ProposedValue& value, int first, int second);
