/*
 * Sets up, opens and describes the configuration document. A new document resets the unit address
 * and port to 1 and refreshes every view. Opening reads the whole file and checks its header
 * against the current or old data signature, then clears the modified flag.
 */
#include "app/tolvane_doc.h"

#include <cstdint>
#include <vector>

#include "app/archive.h"
#include "app/file_header.h"
#include "app/file_io.h"

const char* const ConnectionStateText[5] = {" ? Comm ", " Offline  ", " *READ ONLY* ", " *ONLINE/ARM* ",
                                            " *ONLINE* "};

bool CTolvaneDoc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  m_dwAddress = 1;
  m_nCommPort = 1;
  UpdateAllViews(nullptr);
  return true;
}

bool CTolvaneDoc::OnOpenDocument(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes, error)) return false;
  try {
    Archive ar(bytes);
    // A header that does not parse throws, which is reported as an unexpected file format.
    ReadFileHeader(ar, {FILE_SIG_DATA, FILE_SIG_DATA_OLD});
  } catch (const ArchiveException&) {
    if (error) *error = kUnexpectedFileFormat;
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

std::string CTolvaneDoc::ConnectionText() const {
  // Any state outside the table, including the undetermined -1, gets three blanks.
  if (ConnectionState < 0 || ConnectionState > 4) return "   ";
  return ConnectionStateText[ConnectionState];
}
