/*
 * Holds the widget-free checks and conversions that the value edit dialogs use. CheckNewValue is
 * the general dialog's gate: numbers go through the range check, and texts go through the frame,
 * length and time-string checks in that order. The first refusal text is returned. The other
 * functions convert between value texts and what the IP, alarm and option dialogs show, or derive
 * the numbers that commands and help use.
 */
#include "views/value_edit_checks.h"

#include <cfloat>
#include <charconv>
#include <cstring>

#include "config/code_text.h"
#include "config/config_document.h"
#include "config/value_text.h"
#include "dictionary/c_locale.h"
#include "dictionary/db_param.h"
#include "link/frame_check.h"

bool IsValidTimeString(std::string& text) {
  // "HH:MMT" is six characters, so anything shorter is refused before any index is read.
  if (text.size() < 6) return false;
  // The search starts at index 5, where the form puts the letter; a letter earlier in the text is
  // not taken.
  const std::size_t letter = text.find_first_of("AaPpMm", 5);
  if (letter == std::string::npos) return false;
  // Lower case becomes upper case: 'p' becomes 'P'.
  if (text[letter] >= 'a') text[letter] = static_cast<char>(text[letter] - 'a' + 'A');
  if (text[2] != ':') return false;
  const int hour = ValueTextToInt(text);
  const int minute = ValueTextToInt(std::string_view(text).substr(3));
  // A negative hour ("-1:30A") reads as a number but is no time of day.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  // With A or P the hour stays at 12 or less: "13:00P" is refused and "13:00M" passes.
  return text[letter] == 'M' || hour <= 12;
}

bool NeedsTimeStringCheck(const DataItemDef& def) {
  if (def.type != kTypeText) return false;
  const int code = ParseCodeNumber(def.long_name);
  return (def.directory == 11 && code == 732) || (def.directory == 10 && code == 737);
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  // For "  12.5\t" first is 2 and last is 5, which gives "12.5".
  return text.substr(first, last - first + 1);
}

std::optional<std::string> CheckNumberRange(std::string_view text, float minimum, float maximum) {
  const std::string t(TrimBlanks(text));
  if (IsPlainDecimal(t)) {
    // Compared as single precision, as the limits are stored: "999.99" is within 999.99f.
    const float v = NarrowToFloat(StrToDoubleC(t.c_str(), nullptr));
    if (v >= minimum && v <= maximum) return std::nullopt;
  }
  return FormatC("Enter a number between %.*g and %.*g.", FLT_DIG, static_cast<double>(minimum), FLT_DIG,
                 static_cast<double>(maximum));
}

std::optional<std::string> CheckTextLength(std::string_view text, int maximum) {
  // A negative maximum counts as 0, so only an empty text passes.
  if (text.size() <= static_cast<std::size_t>(maximum < 0 ? 0 : maximum)) return std::nullopt;
  return FormatC("Enter no more than %d characters.", maximum);
}

std::optional<std::string> CheckNewValue(const DataItemDef& def, std::string& text) {
  if (def.type != kTypeText) {
    auto refusal = CheckNumberRange(text, def.minimum, def.maximum);
    // The text is trimmed only after it passes, so a refused entry stays as typed.
    if (!refusal) text = std::string(TrimBlanks(text));
    return refusal;
  }
  // A byte that would end the frame cannot reach the controller, online now or written later.
  if (auto refusal = FrameTextRefusal(text, "The new value")) return refusal;
  if (auto refusal = CheckTextLength(text, static_cast<int>(def.maximum))) return refusal;
  if (NeedsTimeStringCheck(def) && !IsValidTimeString(text)) return std::string(kTimeStringMessage);
  return std::nullopt;
}

uint32_t IpAddressFromValueText(std::string_view text) { return ValueTextToUnsigned(text); }

std::string IpValueText(uint32_t address) { return FormatC("%lu", static_cast<unsigned long>(address)); }

std::array<bool, 3> AlarmBitsFromValueText(std::string_view text) {
  const int32_t v = ValueTextToInt(text);
  return {(v & 1) != 0, (v & 2) != 0, (v & 4) != 0};
}

std::string AlarmValueText(const std::array<bool, 3>& bits) {
  return FormatC("%d", (bits[0] ? 1 : 0) + (bits[1] ? 2 : 0) + (bits[2] ? 4 : 0));
}

std::vector<std::string> OptionRows(const DataItemDef& def) {
  std::vector<std::string> rows;
  if (def.first_option == nullptr) return rows;
  // Rows stop at the maximum or at the first value that has no option text, whichever comes first.
  for (int v = 0; static_cast<double>(v) <= def.maximum; ++v) {
    const char* text = OptionText(def, v);
    if (text == nullptr) break;
    rows.push_back(FormatC("%0*d %s", static_cast<int>(def.width), v, text));
  }
  return rows;
}

int ShortNameCode(const DataItemDef& def) { return ParseCodeNumber(LiteralText(def.short_name)); }

int CodeHelpId(const DBParam& param) {
  // For code 5 in a folder of category 2, the id is 5 + 2000 + 10000 = 12005.
  return ShortNameCode(*param.m_pDef) + 1000 * ConfigDocument::GetFolderCategory(param) + 10000;
}
