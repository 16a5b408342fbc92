/*
 * Connects the card database document to its file and to a controller's card image: opening reads
 * and parses the whole file before replacing the records, saving writes them back as CR LF lines,
 * and ProcessDatabaseImage loads the records of an image read back from a controller.
 */
#include "carddb/database_doc.h"

#include <cstdint>
#include <vector>

#include "carddb/card_data_image.h"
#include "carddb/card_database_file.h"
#include "dictionary/c_locale.h"
#include "foundation/file_io.h"
#include "foundation/message_service.h"

std::string DroppedCardsMessage(int dropped) {
  return FormatC("The file holds more than %zu cards: the last %d of them were not loaded, and saving this "
                 "database will not keep them.",
                 kMaxCardRecords, dropped);
}

bool CDatabase::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  RemoveAllCardRecords();
  return true;
}

bool CDatabase::OnOpenDocument(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  // The old records stay until the file has been read and parsed in full, so a failed open leaves
  // them as they were.
  if (!ReadWholeFile(path, &bytes, &reason)) {
    if (error) *error = reason;
    return false;
  }
  std::size_t zero_line = 0;
  const auto file = ParseCardDatabaseFile(bytes, &zero_line);
  if (!file) {
    if (error) *error = ZeroByteCardLineMessage(zero_line);
    return false;
  }
  const int dropped = LoadCardRecords(*this, file->lines);
  // The records now match the file, so the document is marked unchanged.
  SetModifiedFlag(false);
  if (!file->overlong.empty())
    ShowMessage(OverlongCardLinesMessage(file->overlong), MsgButtons::Ok, MsgIcon::Warning);
  if (dropped > 0) ShowMessage(DroppedCardsMessage(dropped), MsgButtons::Ok, MsgIcon::Warning);
  return true;
}

bool CDatabase::OnSaveDocument(const std::string& path, std::string* error) {
  std::string reason;
  if (!WriteFileAtomically(path, CardDatabaseFileBytes(*this), &reason)) {
    if (error) *error = reason;
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool ProcessDatabaseImage(CDatabase& doc, std::span<const uint8_t> image) {
  const auto records = ParseCardDataImage(image);
  if (!records) {
    // The image is checked as a whole before LoadCardRecords runs, so a damaged one changes
    // nothing.
    Messages().Show(kBadCardImageMessage, kCardReadErrorCaption, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  LoadCardRecords(doc, *records);  // a parsed image never holds too many
  return true;
}

std::string CardDatabaseTooBigMessage(std::size_t bytes) {
  return FormatC("Cannot send database... its cards take %zu bytes, more than the maximum database size "
                 "allowed (%zu bytes)",
                 bytes, kMaxCardDatabaseBytes);
}
