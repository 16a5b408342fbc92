/*
 * Runs the edit of one program code. The flow picks the dialog kind from the item's definition,
 * fills the dialog fields from the document, and runs the dialog through the ParamEditDialogs
 * interface. It then turns the answer into a value text. Offline, the value and level are stored
 * in the document. From connection state 2 on, the value goes to the controller first, and it is
 * stored only after that exchange succeeds; a changed security level follows in a second exchange.
 */
#include "views/program_code_edit.h"

#include <cstring>
#include <optional>

#include "foundation/message_service.h"
#include "config/config_document.h"
#include "config/program_code_commands.h"
#include "config/value_text.h"
#include "dictionary/c_locale.h"
#include "dictionary/db_param.h"
#include "link/com_protocol.h"
#include "views/value_edit_checks.h"

namespace {

bool HasSecurityLevel(const DBParam& item) { return item.SecurityOffset().has_value(); }

// Sends one command and reads its reply; false when either step failed (the protocol
// and its port keep the reason for ReportError).
bool Exchange(BrenmoorProtocol& protocol, const std::string& command) {
  if (!protocol.SendCommand(command)) return false;
  std::string reply;
  return protocol.ReadResponse(reply) == 0;
}

int FolderSlot(const DBParam& item) {
  // Recipe folders are named by instance: an item of a recipe folder with instance 2 uses name
  // slot kFirstRecipeFolder + 2, and other folders use their own number.
  return item.m_nFolder >= kFirstRecipeFolder ? kFirstRecipeFolder + item.m_nInstance : item.m_nFolder;
}

void StoreValue(ConfigDocument& doc, DBParam& item, const std::string& text) {
  doc.SetValueFromText(item, text);
  // The record is marked as holding a value after every store, offline and online.
  item.m_bValid = 1;
}

}  // namespace

ParamDialogKind ChooseParamDialog(const DataItemDef& def) {
  if (def.directory == 6 || def.directory == 7) return ParamDialogKind::Alarm;
  if (def.first_option != nullptr) return ParamDialogKind::List;
  if (def.directory == 3 && def.type == kTypeU32) return ParamDialogKind::IP;
  return ParamDialogKind::General;
}

ParamEditFields FillParamEditFields(const ConfigDocument& doc, const DBParam& item) {
  const DataItemDef& def = *item.m_pDef;
  ParamEditFields f;
  f.kind = ChooseParamDialog(def);
  f.name = def.long_name;
  f.device_font = f.kind == ParamDialogKind::General && def.type == kTypeText;
  f.current_value = doc.FormatValue(item);
  // A text code is kept padded to its width; shown padded, the blanks would count against
  // its length as soon as the user typed after them.
  if (def.type == kTypeText) f.current_value.erase(f.current_value.find_last_not_of(' ') + 1);
  f.has_security_level = HasSecurityLevel(item);
  // The dialog's level list is zero-based, so level 3 becomes row 2; EditProgramCode adds the 1
  // back.
  if (f.has_security_level) f.security_index = doc.GetSecurityLevel(item) - 1;
  if (f.kind == ParamDialogKind::Alarm) f.alarm_bits = AlarmBitsFromValueText(f.current_value);
  if (f.kind == ParamDialogKind::List) f.option_index = ValueTextToInt(f.current_value);
  if (const char* help = LiteralText(def.help_text)) f.help = help;
  f.prompt = item.GetRangePrompt();
  f.help_id = CodeHelpId(item);
  f.new_value = f.current_value;
  return f;
}

std::string NewValueText(const ParamEditFields& fields) {
  switch (fields.kind) {
    case ParamDialogKind::Alarm:
      return AlarmValueText(fields.alarm_bits);
    case ParamDialogKind::List:
      return FormatC("%d", fields.option_index);
    case ParamDialogKind::General:
    case ParamDialogKind::IP:
      break;
  }
  return fields.new_value;
}

CodeEditResult EditProgramCode(ConfigDocument& doc, DBParam& item, ParamEditDialogs& dialogs,
                               BrenmoorProtocol* protocol, const std::function<bool()>& stopped) {
  const DataItemDef& def = *item.m_pDef;
  // A long name containing "{O}" marks a code the user may only read; the message appears and no
  // dialog opens.
  if (std::strstr(def.long_name, "{O}") != nullptr) {
    ShowMessage(kReadOnlyCodeMessage);
    return CodeEditResult::Redraw;
  }
  ParamEditFields fields = FillParamEditFields(doc, item);
  if (!dialogs.Run(item, fields)) return CodeEditResult::None;

  const std::string value = NewValueText(fields);
  const bool has_level = HasSecurityLevel(item);
  const int level = fields.security_index + 1;
  // Offline, the dialog's answer goes straight into the document; both value and level count as
  // one change.
  if (doc.ConnectionState < 2) {
    StoreValue(doc, item, value);
    if (has_level) doc.SetSecurityLevel(item, static_cast<uint8_t>(level));
    return CodeEditResult::Changed;
  }

  if (protocol == nullptr) return CodeEditResult::Redraw;  // online always has a link; nothing to send on
  const std::string prefix = GetCommandPrefix(item);
  const int code = ShortNameCode(def);
  auto userStopped = [&] { return stopped && stopped(); };
  const bool written = Exchange(*protocol, WriteValueCommand(prefix, code, value));
  // The stop is checked before the result, so a wait the user cut short is never reported as a
  // protocol error.
  if (userStopped()) return CodeEditResult::Redraw;
  if (!written) {
    protocol->ReportError(std::nullopt, MsgButtons::OkCancel);
    return CodeEditResult::Redraw;
  }
  // The document takes the value only once the controller has accepted it.
  StoreValue(doc, item, value);
  // The level command goes out only when the chosen level differs from the stored one, so an
  // unchanged level costs no exchange.
  if (has_level && level != doc.GetSecurityLevel(item)) {
    const bool levelWritten = Exchange(*protocol, WriteLevelCommand(prefix, code, level));
    if (userStopped()) return CodeEditResult::Changed;  // the value went in; the level is left
    if (levelWritten) {
      doc.SetSecurityLevel(item, static_cast<uint8_t>(level));
    } else {
      const char* short_name = LiteralText(def.short_name);
      // A refused level is reported, but the value already stored keeps the result at Changed.
      ShowMessage(LevelRefusedText(level, FolderNames[FolderSlot(item)], short_name ? short_name : ""));
    }
  }
  return CodeEditResult::Changed;
}
