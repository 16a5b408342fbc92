// The texts that the code list, the edit dialogs and the printout show for a code, so
// that each is made in one place.
#pragma once

#include <string>
#include <string_view>

#include "dictionary/data_item.h"

class ConfigDocument;
class DBParam;

// The text of option `value` of an option code, or null when the code has no options or
// `value` lies outside 0 to the code's maximum (or outside the text table).
const char* OptionText(const DataItemDef& def, int value);

// The long name as the list shows it: cut before its first "{" unless the name begins
// with one ("101 Date{O}" shows "101 Date").
std::string ListNameText(std::string_view long_name);

// The value column of the list: for an option code "%s %s" of the formatted value and the
// text of the option its byte names (the value alone above the code's maximum); else the
// formatted value. Empty for a record without a value.
std::string ListValueText(const ConfigDocument& doc, const DBParam& param);

// The level column: "%d" of the level, "N/A" for 0.
std::string ListLevelText(int level);
