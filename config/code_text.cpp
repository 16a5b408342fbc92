/*
 * Makes the texts a code shows in the list from its definition and the document's value image.
 * ListValueText formats the value, then adds the option text that OptionText finds for the code's
 * byte.
 */
#include "config/code_text.h"

#include "config/config_document.h"
#include "dictionary/c_locale.h"
#include "dictionary/db_param.h"

const char* OptionText(const DataItemDef& def, int value) {
  if (def.first_option == nullptr || value < 0 || static_cast<double>(value) > def.maximum) return nullptr;
  const std::ptrdiff_t slot = def.first_option - LiteralTable;
  // Option texts lie in LiteralTable from first_option on, one per value, so value 2 reads the
  // entry two past it; a slot past the table's end gives null.
  if (slot < 0 || slot + value >= static_cast<std::ptrdiff_t>(kLiteralCount)) return nullptr;
  return LiteralTable[slot + value];
}

std::string ListNameText(std::string_view long_name) {
  const std::size_t brace = long_name.find('{');
  if (brace != std::string_view::npos && brace > 0) long_name = long_name.substr(0, brace);
  return std::string(long_name);
}

std::string ListValueText(const ConfigDocument& doc, const DBParam& param) {
  if (!param.m_bValid) return {};
  std::string value = doc.FormatValue(param);
  if (param.m_pDef->first_option == nullptr) return value;
  const char* option = OptionText(*param.m_pDef, doc.GetByteValue(param));
  if (option == nullptr) return value;
  return FormatC("%s %s", value.c_str(), option);
}

std::string ListLevelText(int level) { return level != 0 ? FormatC("%d", level) : std::string("N/A"); }
