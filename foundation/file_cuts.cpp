/*
 * Builds the warning about entries a save will cut and asks it through the message service; with
 * no entry it lets the save go on without asking.
 */
#include "foundation/file_cuts.h"

#include "foundation/message_service.h"
#include "foundation/name_list.h"

std::string FileCutsMessage(const FileCuts& cuts) {
  const bool one = cuts.entries.size() == 1;
  const std::string kept = std::to_string(cuts.kept) + " characters";
  // One entry picks the singular words, "has a text", while two or more give "have texts" and
  // "them".
  return std::string(one ? "The entry " : "The entries ") + JoinNames(cuts.entries) + (one ? " has a " : " have ") +
         cuts.field + (one ? "" : "s") + " longer than the " + kept + " a " + cuts.document +
         " file keeps: saving this " + cuts.document + " will keep " + (one ? "it" : "them") + " cut to " + kept +
         ".\n\nSave anyway?";
}

bool ConfirmFileCuts(const FileCuts& cuts) {
  if (cuts.entries.empty()) return true;
  return ShowMessage(FileCutsMessage(cuts), MsgButtons::OkCancel, MsgIcon::Warning) == MsgResult::Ok;
}
