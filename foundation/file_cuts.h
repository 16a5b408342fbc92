// What a document holds that its file keeps only in part (a text read from the controller
// longer than the file's field). The user is told before a save, never left to find it
// cut, and may keep the document unsaved.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FileCuts {
  // The entries, each as a message names it (UTF-8), e.g. "\"ABC\" at line 1, column 1".
  std::vector<std::string> entries;
  // What of each entry is longer than the file keeps ("text"), and how many characters
  // of it the file keeps.
  std::string field = "text";
  std::size_t kept = 0;
  // The kind of document, as in "a report file" and "saving this report".
  std::string document = "document";
};

// "The entry "ABC..." at line 1, column 1 has a text longer than the 23 characters a report
// file keeps: saving this report will keep it cut to 23 characters." and the question.
std::string FileCutsMessage(const FileCuts& cuts);

// Asks before a save, with OK and Cancel: true when the file may be written (no entry is
// cut, or the user chose OK).
bool ConfirmFileCuts(const FileCuts& cuts);
