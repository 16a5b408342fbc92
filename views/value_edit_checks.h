// The checks and conversions of the value edit dialogs, free of any widget: what the
// dialogs show for a code and what they accept back, so that tests run them as tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/code_text.h"
#include "dictionary/data_item.h"

class DBParam;

inline constexpr const char kParamEditCaption[] = "Tolvane Parameter Edit";
inline constexpr const char kTimeStringMessage[] =
    "Must be valid time string of form HH:MMT where T=A (AM), P (PM) or M (Military)";

// "HH:MMT" with T one of A, P, M (either case; the letter found becomes upper case in
// `text`). The hour may exceed 12 only with M.
bool IsValidTimeString(std::string& text);

// Whether a text code's new value must be a time string. The code list ties the check to
// code 732 of directory 11 (which holds no text item) and to the one text code whose
// length fits the form, "737 Summary Report Print Time" of directory 10.
bool NeedsTimeStringCheck(const DataItemDef& def);

// The new value of a number code: the whole text, blanks around it aside, must be a
// plain decimal number ("25", "-0.5", "12.", ".5") that lies in [minimum, maximum],
// compared in single precision; returns the refusal text otherwise. The text is sent to
// the controller as it stands, so "12abc" or "12 SY 111 9" must never pass as 12.
std::optional<std::string> CheckNumberRange(std::string_view text, float minimum, float maximum);
// The blanks (spaces and tabs) around `text` removed.
std::string_view TrimBlanks(std::string_view text);
// A text code holds at most `maximum` characters; returns the refusal text otherwise.
std::optional<std::string> CheckTextLength(std::string_view text, int maximum);
// Every check of the general dialog's new value for `def`, in order; the first refusal. A
// text must fit a frame (no CR, LF, STX, ETX or NUL: FrameTextRefusal names the one found).
// May turn the time letter to upper case in `text`; a number loses the blanks around it.
std::optional<std::string> CheckNewValue(const DataItemDef& def, std::string& text);

// The 32-bit address of an IP code from its value text (unsigned decimal), and back.
uint32_t IpAddressFromValueText(std::string_view text);
std::string IpValueText(uint32_t address);  // "%lu"

// Bits 0, 1 and 2 of an alarm code's value text read as a decimal number.
std::array<bool, 3> AlarmBitsFromValueText(std::string_view text);
// Bits 0 to 2 only, as "%d".
std::string AlarmValueText(const std::array<bool, 3>& bits);

// The drop-down rows of an option code: "%0*d %s" with the code's width, for values 0 to
// the maximum ("00 NA", "01 Security"). The row index is the value.
std::vector<std::string> OptionRows(const DataItemDef& def);

// The code number at the start of the item's short name (0 without one); the number
// that the controller's commands carry.
int ShortNameCode(const DataItemDef& def);
// The context help id of a code: 10000 + 1000 x folder category + code number.
int CodeHelpId(const DBParam& param);

// Rows of the security level list: "Level 1" to "Level 3"; row n - 1 is level n.
inline constexpr std::array<const char*, 3> kSecurityLevelRows = {"Level 1", "Level 2", "Level 3"};
