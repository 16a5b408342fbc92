// File names typed into the terminal lose their case: the command box upper-cases a short
// line as it is typed, and macros come from systems whose file names ignore case. A path
// that does not exist as written is matched, folder by folder, with the entries whose
// names differ only in case.
#pragma once

#include <string>
#include <string_view>

// The path with each folder that does not exist as written replaced by the one in its
// parent whose name differs only in case; the last component is kept as written. Folders
// with no such match are kept as written too.
std::string MatchFolderCase(std::string_view path);

// The regular file at `path`, or else the one found by matching each folder and then the
// file name without regard to case. Empty when there is none.
std::string MatchFileCase(std::string_view path);
