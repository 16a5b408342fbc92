// The terminal's command templates: the "&Commands" menu's eight pop-ups of controller
// commands, each item inserting its template into the command box (a template that ends
// in a carriage return runs at once), and the templates without a menu item that only
// name a help topic. Item N has help topic N - 10000.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CommandTemplate {
  int id;                // 18000-18999; the pop-up in the hundreds
  const char* text;      // what goes into the command box
  const char* prompt;    // the status bar's words for it; null when there are none
  bool inMenu;
};

struct CommandPopup {
  const char* title;
  int firstId;
};

inline constexpr int kFirstTemplateId = 18000;
inline constexpr int kLastTemplateId = 18999;
// The help topic of the terminal when no template matches the command box.
inline constexpr int kTerminalHelpId = 130;

const std::vector<CommandPopup>& CommandPopups();
const std::vector<CommandTemplate>& CommandTemplates();
// The template with this id, or none.
const CommandTemplate* FindCommandTemplate(int id);
// The pop-up's items, in menu order.
std::vector<const CommandTemplate*> PopupTemplates(const CommandPopup& popup);

// The menu label: the two letters with a mnemonic (the second letter unless another item
// of the pop-up took it, then the first), then " - " and the prompt when it has one. When
// both letters are taken the mnemonic goes to a free letter of the prompt, else to the
// first free letter or digit, shown after the label as " (&B)".
std::string TemplateMenuLabel(const CommandTemplate& t, std::string_view usedMnemonics);
// The labels of a pop-up's items, mnemonics given out in menu order.
std::vector<std::string> PopupMenuLabels(const CommandPopup& popup);

// The help topic of a command box's text: that of the last template whose first two
// characters equal the text's (case-sensitive), else the terminal's.
int CommandHelpId(std::string_view command);
