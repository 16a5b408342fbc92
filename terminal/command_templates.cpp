/*
 * Builds the terminal's menu of command templates from a fixed table of groups, and maps typed
 * commands to help topics. Each group becomes a pop-up whose items take consecutive ids from a
 * block 100 apart from the previous group's; the help-only templates follow with ids from 18901
 * and never appear in a pop-up. The lists are built once, on first call, as function statics, so
 * the pointers handed out by FindCommandTemplate and PopupTemplates stay valid. PopupMenuLabels
 * gives the items of one pop-up distinct mnemonic keys by passing each label's key on to the next.
 */
#include "terminal/command_templates.h"

#include <cctype>

namespace {

struct Row {
  // Command text sent as is; its first two characters are the command code that labels and help
  // lookups use.
  const char* text;
  // Optional description, shown after " - " in the menu label; null for none.
  const char* prompt;
};

struct Group {
  // Pop-up title, with its own '&' mnemonic.
  const char* title;
  std::vector<Row> rows;
};

// The menu's pop-ups in order; a pop-up's items are numbered from 18k01.
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"&Status",
       {{"EQ\r", "Status Flags"},
        {"EE\r", nullptr},
        {"EA ", nullptr},
        {"RS\r", nullptr},
        {"RA ", nullptr},
        {"SR\r", nullptr},
        {"RR\r", nullptr},
        {"GP\r", "Firmware Checksum"},
        {"LO\r", "Leave Program Mode"}}},
      {"System &Data",
       {{"GD\r", nullptr},
        {"PV ", "Program Code Value"},
        {"FL\r", nullptr},
        {"RD ", nullptr},
        {"RQ\r", nullptr},
        {"PF\r", nullptr},
        {"VT ", nullptr},
        {"AN ", nullptr},
        {"SD ", "Set Time/Date"},
        {"PC ", "Program Code Change"},
        {"XV ", "Security Level Value"},
        {"XC ", "Security Level Change"},
        {"IC ", nullptr},
        {"IR\r", nullptr},
        {"MC ", nullptr},
        {"MR\r ", nullptr}}},
      {"&Transaction Data",
       {{"AT ", nullptr},
        {"AV ", nullptr},
        {"LT ", nullptr},
        {"LP ", nullptr},
        {"LD ", nullptr},
        {"RB", nullptr},
        {"RP\r", nullptr},
        {"RL", nullptr},
        {"RN", nullptr},
        {"RT ", nullptr},
        {"TI ", nullptr},
        {"TN", nullptr},
        {"LG ", nullptr},
        {"LW ", nullptr},
        {"LC ", nullptr}}},
      {"&Historical Data",
       {{"ER ", "Event Log Entry"},
        {"ES\r", "Latest Event Number"},
        {"PR ", "Program Change Log Entry"},
        {"PS\r", "Latest Program Change Number"},
        {"TR ", "Transaction Data"},
        {"TU ", "Archived User Data"},
        {"TB ", "Transaction Batch Data"},
        {"TS\r", "Latest Transaction Number"}}},
      {"&User Data", {{"BR ", nullptr}, {"BW ", nullptr}}},
      {"&Keypad/Display",
       {{"WA ", nullptr},
        {"WB ", nullptr},
        {"WC ", nullptr},
        {"WD ", nullptr},
        {"WE ", nullptr},
        {"WF ", nullptr},
        {"WG ", nullptr},
        {"WP ", nullptr},
        {"WQ ", nullptr},
        {"WX ", nullptr},
        {"RK\r", nullptr},
        {"GK\r", nullptr},
        {"DA\r", nullptr},
        {"DY ", nullptr}}},
      {"&Control",
       {{"AB ", nullptr},
        {"AP", nullptr},
        {"AR", nullptr},
        {"AU", nullptr},
        {"ET\r", nullptr},
        {"OR ", nullptr},
        {"RE ", nullptr},
        {"PP", nullptr},
        {"PT", nullptr},
        {"SB ", nullptr},
        {"SF ", nullptr},
        {"EB\r", nullptr},
        {"SA\r", nullptr},
        {"SP\r", nullptr},
        {"TA ", nullptr}}},
      {"Card &Reader", {{"CD ", nullptr}, {"DI ", nullptr}, {"DD ", nullptr}, {"DQ ", nullptr}, {"DU\r", nullptr}}},
  };
  return groups;
}

// Templates that only name a help topic.
constexpr const char* kHelpOnly[] = {"CV ", "CF ", "SW ", "OA ", "BA ", "CP ", "DS ", "LS ", "SV ",
                                     "FS ", "SS ", "CT ", "ST ", "TD ", "TW ", "AO ", "MS "};
constexpr int kHelpOnlyFirstId = 18901;

}  // namespace

const std::vector<CommandPopup>& CommandPopups() {
  static const std::vector<CommandPopup> popups = [] {
    std::vector<CommandPopup> out;
    // Pop-up g (from 0) starts at kFirstTemplateId + 101 + 100*g; CommandTemplates numbers the
    // rows the same way, and the two loops must stay in step.
    int first = kFirstTemplateId + 101;
    for (const Group& g : Groups()) {
      out.push_back({g.title, first});
      first += 100;
    }
    return out;
  }();
  return popups;
}

const std::vector<CommandTemplate>& CommandTemplates() {
  static const std::vector<CommandTemplate> all = [] {
    std::vector<CommandTemplate> out;
    int first = kFirstTemplateId + 101;
    for (const Group& g : Groups()) {
      int id = first;
      for (const Row& r : g.rows) out.push_back({id++, r.text, r.prompt, true});
      first += 100;
    }
    int id = kHelpOnlyFirstId;
    for (const char* text : kHelpOnly) out.push_back({id++, text, nullptr, false});
    return out;
  }();
  return all;
}

const CommandTemplate* FindCommandTemplate(int id) {
  for (const CommandTemplate& t : CommandTemplates())
    if (t.id == id) return &t;
  return nullptr;
}

std::vector<const CommandTemplate*> PopupTemplates(const CommandPopup& popup) {
  std::vector<const CommandTemplate*> out;
  for (const CommandTemplate& t : CommandTemplates())
    if (t.inMenu && t.id / 100 == popup.firstId / 100) out.push_back(&t);
  return out;
}

// Both `used` and the letters compared with it are upper-cased, so the test ignores case.
std::string TemplateMenuLabel(const CommandTemplate& t, std::string_view usedMnemonics) {
  const std::string code(t.text, 2);
  auto used = [&](char c) {
    for (char u : usedMnemonics)
      if (std::toupper(static_cast<unsigned char>(u)) == std::toupper(static_cast<unsigned char>(c))) return true;
    return false;
  };
  std::string label;
  // Prefers the code's second letter, then its first. In the Status pop-up "EQ" becomes "E&Q -
  // Status Flags". "RA" comes after "EA" has taken A, so it becomes "&RA".
  if (!used(code[1])) label = std::string(1, code[0]) + "&" + code[1];
  else if (!used(code[0])) label = "&" + code;
  std::string prompt = t.prompt ? std::string(" - ") + t.prompt : std::string();
  if (label.empty()) {
    // Both letters of the code are taken: a free letter of the prompt, else the first
    // free letter or digit after the label. A shared key would only step between items,
    // and some items send their command at once.
    for (std::size_t i = 3; i < prompt.size() && label.empty(); ++i)
      if (std::isalpha(static_cast<unsigned char>(prompt[i])) && !used(prompt[i])) {
        prompt.insert(i, 1, '&');
        label = code;
      }
    if (label.empty()) {
      label = code;
      // The last resort appends a key. "SR" in Status finds S and R taken and has no prompt. A is
      // taken too, so its label is "SR (&B)". If every letter and digit is taken, the label keeps
      // no mnemonic.
      for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        if (!used(c)) {
          prompt += std::string(" (&") + c + ")";
          break;
        }
    }
  }
  return label + prompt;
}

std::vector<std::string> PopupMenuLabels(const CommandPopup& popup) {
  std::vector<std::string> labels;
  std::string used;
  for (const CommandTemplate* t : PopupTemplates(popup)) {
    labels.push_back(TemplateMenuLabel(*t, used));
    // The character after the label's first '&' is its key. The bound check skips a label that
    // ends in '&'.
    const std::size_t amp = labels.back().find('&');
    if (amp != std::string::npos && amp + 1 < labels.back().size()) used += labels.back()[amp + 1];
  }
  return labels;
}

int CommandHelpId(std::string_view command) {
  int help = kTerminalHelpId;
  if (command.size() < 2) return help;
  for (const CommandTemplate& t : CommandTemplates())
    if (command.compare(0, 2, std::string_view(t.text, 2)) == 0) help = t.id - 10000;
  return help;
}
