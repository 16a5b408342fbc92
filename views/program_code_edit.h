// Editing one program code: which dialog suits it, what the dialog is filled with, and
// what happens to the answer: stored in the document offline, sent with "PC" (and "XC"
// for a new security level) online. The dialogs themselves are behind an interface so
// that the flow runs without widgets in tests.
#pragma once

#include <array>
#include <functional>
#include <string>

class BrenmoorProtocol;
class ConfigDocument;
class DBParam;
struct DataItemDef;

inline constexpr const char kReadOnlyCodeMessage[] =
    "You can only read this program code.\nUse the SD command in Terminal Emulator to set time/date.";

enum class ParamDialogKind { General, List, Alarm, IP };

// Directories 6 and 7: alarms; else an option list; else an IP address (type 8 of
// directory 3); else the general dialog.
ParamDialogKind ChooseParamDialog(const DataItemDef& def);

// Everything a value edit dialog shows and gives back.
struct ParamEditFields {
  ParamDialogKind kind = ParamDialogKind::General;
  std::string name;           // the long name
  std::string current_value;  // as the code list formats it
  std::string new_value;      // the general and IP dialogs' answer
  std::string prompt;
  bool has_security_level = false;
  int security_index = -1;  // level - 1; -1 for none
  std::string help;
  std::array<bool, 3> alarm_bits{};
  int option_index = 0;
  int help_id = 0;
  bool device_font = false;  // text codes show their value in the controller's font
};

class ParamEditDialogs {
 public:
  virtual ~ParamEditDialogs() = default;
  // Runs the dialog for `item` with `fields` (changed in place); true when it ended with OK.
  virtual bool Run(const DBParam& item, ParamEditFields& fields) = 0;
};

// The dialog's fields for a code of the document.
ParamEditFields FillParamEditFields(const ConfigDocument& doc, const DBParam& item);
// The value text the answer stands for: alarm bits as "%d" of bits 0 to 2, the option
// index as "%d", else the new value as entered.
std::string NewValueText(const ParamEditFields& fields);

// What an edit did: nothing (the dialog was cancelled), only a redraw of the row (a
// read-only code, a value the controller refused or never got), or a new value stored
// in the document, which the document must then count as a change.
enum class CodeEditResult { None, Redraw, Changed };

// The whole edit. `protocol` is the document's link (used from connection state 2 on).
// A value that was stored (offline, or online after the controller accepted it) also
// marks the record as holding a value. An exchange after which `stopped` holds (the user
// stopped its wait) ends the edit without a word and stores nothing more.
CodeEditResult EditProgramCode(ConfigDocument& doc, DBParam& item, ParamEditDialogs& dialogs,
                               BrenmoorProtocol* protocol, const std::function<bool()>& stopped = {});
