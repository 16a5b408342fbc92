/*
 * Lays out a configuration document's code list as pages of positioned text lines, without any
 * printer. PageWriter collects line and text cells page by page. PrintFolder walks one folder's
 * parameter chain from its head up to the next folder's head, and LayOutCodeList picks the folders
 * and places the page breaks. Each code line is a fixed-width name and value, with an optional
 * security level.
 */
#include "config/code_list_print.h"

#include <locale.h>

#include "config/code_text.h"
#include "config/config_document.h"
#include "dictionary/c_locale.h"
#include "dictionary/data_item.h"
#include "dictionary/db_param.h"

namespace {

// The head that ends slot s's walk: slot 14 follows slot 12 (slot 13 holds nothing).
const DBParam* EndOfFolder(const ConfigDocument& doc, int slot) {
  const int next = slot == 12 ? kFirstRecipeFolder : slot + 1;
  // For slot kFolderCount the next index exceeds kFolderCount, so the walk runs to the end of the
  // chain.
  return next <= kFolderCount ? doc.m_pFolderHead[next] : nullptr;
}

class PageWriter {
 public:
  explicit PageWriter(int page_lines) : page_lines_(page_lines) { pages_.emplace_back(); }
  void Print(int line, std::string text, bool code_page_text = true) {
    pages_.back().push_back({line, std::move(text), code_page_text});
  }
  void NewPage() { pages_.emplace_back(); }
  int page_lines() const { return page_lines_; }
  std::vector<PrintedPage> Finish() {
    // A trailing empty page left by a break after the last line is dropped. At least one page
    // always remains.
    if (pages_.size() > 1 && pages_.back().empty()) pages_.pop_back();
    return std::move(pages_);
  }

 private:
  int page_lines_;
  std::vector<PrintedPage> pages_;
};

// Prints folder `slot` from line y; returns the line below its last code.
int PrintFolder(const ConfigDocument& doc, int slot, int y, const CodeListPrintOptions& options, PageWriter& out) {
  out.Print(y, FormatC("%s Directory", FolderNames[slot]));
  y += 2;
  const DBParam* first = doc.m_pFolderHead[slot];
  const DBParam* end = EndOfFolder(doc, slot);
  for (const DBParam* p = first; p != nullptr && p != end; p = p->m_pNext) {
    if (p != first && p->m_pDef == first->m_pDef) break;  // the next recipe instance begins
    const int t = options.suppress_below_level;
    // A threshold of 0 prints every code. Otherwise, codes at or below the threshold level are
    // left out.
    if (t != 0 && doc.GetSecurityLevel(*p) <= t) continue;
    out.Print(y, CodeLineText(doc, *p, options));
    ++y;
    if (y > out.page_lines() - 3) {
      out.NewPage();
      y = 3;
    }
  }
  return y;
}

}  // namespace

std::string FormatPrintTime(const std::tm& local_time) {
  // The C locale is created once, so month names are the same whatever the user's locale. If it
  // cannot be made, or the text does not fit the buffer, the result is empty.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char buffer[64];
  const std::size_t n = c ? strftime_l(buffer, sizeof buffer, "%B %d, %Y %H:%M", &local_time, c) : 0;
  return std::string(buffer, n);
}

std::string CodeListHeading(const std::string& document_name, const std::tm& local_time) {
  return FormatC("%s - Printed %s ", document_name.c_str(), FormatPrintTime(local_time).c_str());
}

std::string PrintValueText(const ConfigDocument& doc, const DBParam& param) {
  // An invalid value prints as one blank, so the line still has a value column.
  if (!param.m_bValid) return " ";
  const DataItemDef& def = *param.m_pDef;
  if (def.first_option == nullptr) return doc.FormatValue(param);
  const int value = doc.GetByteValue(param);
  // For example, value 3 with option text "On" prints "3 On", and a value with no option text
  // prints "3".
  if (const char* option = OptionText(def, value)) return FormatC("%d %s", value, option);
  return FormatC("%d", value);
}

std::string CodeLineText(const ConfigDocument& doc, const DBParam& param, const CodeListPrintOptions& options) {
  // The name is cut or padded to 40 characters and the value to 32, so the columns line up.
  std::string line =
      FormatC("%-40.40s %-32.32s", param.m_pDef->long_name, PrintValueText(doc, param).c_str());
  if (options.show_security_level) {
    const int level = doc.GetSecurityLevel(param);
    line += "    " + ListLevelText(level);
  }
  return line;
}

std::vector<int> FoldersToPrint(int selected_folder, bool selection_only) {
  std::vector<int> slots;
  auto add = [&slots](int from, int to) {
    for (int s = from; s <= to; ++s) slots.push_back(s);
  };
  if (!selection_only) {
    add(1, 12);
    add(kFirstRecipeFolder, kFolderCount - 1);
  } else if (selected_folder == 0) {
    add(1, 4);
  } else if (selected_folder == 13) {
    add(kFirstRecipeFolder, kFolderCount - 1);
  } else if (selected_folder > 0 && selected_folder < kFolderCount) {
    slots.push_back(selected_folder);
  }
  return slots;
}

std::vector<PrintedPage> LayOutCodeList(const ConfigDocument& doc, const std::string& heading, int page_lines,
                                        const CodeListPrintOptions& options, bool selection_only) {
  PageWriter out(page_lines);
  out.Print(3, heading, false);
  int y = 6;
  const bool single = selection_only && doc.m_nSelectedFolder != 0 && doc.m_nSelectedFolder != 13;
  for (int slot : FoldersToPrint(doc.m_nSelectedFolder, selection_only)) {
    if (single) {  // one folder goes on at the current line, with no break before it
      PrintFolder(doc, slot, y, options, out);
      break;
    }
    // A folder starts on a new page unless more than 7 lines are left. After each folder, y moves
    // 3 past the line below its last code, which leaves two empty lines.
    if (y > page_lines - 7) {
      out.NewPage();
      y = 3;
    }
    y = PrintFolder(doc, slot, y, options, out) + 3;
  }
  return out.Finish();
}
