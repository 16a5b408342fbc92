#include "config/config_data_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/archive.h"
#include "foundation/archive_file.h"
#include "foundation/file_header.h"
#include "foundation/message_service.h"
#include "config/config_document.h"
#include "dictionary/c_locale.h"

namespace {

std::size_t FileValueSize(uint8_t type) { return type == kTypeText ? kTextValueFileSize : DataTypeSize(type); }

// The value bytes of a record as the file keeps them. A text keeps 25 bytes from its
// address; what would lie past the image is written as zeros.
void WriteValue(const ConfigDocument& doc, const DBParam& r, Archive& ar) {
  uint8_t bytes[kTextValueFileSize] = {};
  const std::size_t n = FileValueSize(r.m_pDef->type);
  if (const auto at = r.ValueOffset()) {
    const std::size_t k = std::min(n, kValueImageSize - *at);
    std::memcpy(bytes, doc.m_Image.data() + *at, k);
  }
  ar.WriteBytes(bytes, n);
}

// The record a file record names. Current files name it as the controller does: folder
// code ("CF", "SY" or the recipe), code number and instance; older files by its position
// in its folder list, which only holds while the list has the file's length.
const DBParam* FindFileRecord(const ConfigDocument& doc, int32_t signature, int32_t folder, int32_t code,
                              int32_t instance, int32_t count) {
  int slot;
  if (folder >= 1 && folder <= 12 && instance == 0) {
    slot = folder;
  } else if (folder == kFirstRecipeFolder && instance >= 0 && instance < kRecipeFolderCount) {
    slot = kFirstRecipeFolder + instance;
  } else {
    return nullptr;
  }
  const DBParam* head = doc.m_pFolderHead[slot];
  if (!head || count < 1 || count > ConfigDocument::kMaxFolderItems) return nullptr;

  if (signature == FILE_SIG_DATA_OLD) {
    if (count != head->m_nCount || code < 0 || code >= head->m_nCount) return nullptr;
    const DBParam* r = head;
    for (int32_t i = 0; i < code; ++i) r = r->m_pNext;
    return r;
  }
  const int category = ConfigDocument::GetFolderCategory(*head);
  for (const DBParam* r = doc.FirstRecord(); r; r = r->m_pNext)
    if (r->m_nCode == code && r->m_nInstance == instance && ConfigDocument::GetFolderCategory(*r) == category)
      return r;
  return nullptr;
}

}  // namespace

std::string RevisionMessage(int32_t signature, float revision) {
  const double x = revision;
  if (revision < PROGRAM_REVISION && signature == FILE_SIG_DATA_OLD)
    return FormatC(
        "This file was last saved with a previous version of Tolvane (%.2f) that is not compatible with the "
        "current version.\nThe data loaded from the file may become corrupted when used with newer versions of "
        "Tolvane (revision 0.08 and above). \nIt is recommended that you either regenerate this data file by "
        "reading the data from the Corrant again or \ninstall the matching Tolvane revision (%.2f) to work with "
        "this file.",
        x, x);
  if (revision < PROGRAM_REVISION)
    return FormatC(
        "This file was last saved with Tolvane Revision %.2f\nProgram codes added after Revision %.2f will not "
        "yet have values programmed.",
        x, x);
  if (revision > PROGRAM_REVISION)
    return FormatC(
        "This file was created with a newer revision Tolvane (Rev%.2f). Not all data will be loaded.\nWarning: "
        "Saving the file from this Tolvane (rev %.2f) may result in data loss.",
        x, static_cast<double>(PROGRAM_REVISION));
  return std::string();
}

void StoreConfigData(const ConfigDocument& doc, Archive& ar) {
  CFileHeader header(FILE_SIG_DATA, PROGRAM_VERSION_WORD, kConfigDataTitle, kFileNotice);
  header.Serialize(ar);
  ar.WriteI32(doc.m_nCommPort);
  ar.WriteU32(doc.m_dwAddress);
  ar.WriteF32(0.0f);
  ar.WriteI32(doc.m_nReserved);
  for (const DBParam* r = doc.FirstRecord(); r; r = r->m_pNext) {
    if (!r->m_bValid) continue;
    ar.WriteI32(r->m_nFolder);
    ar.WriteI32(r->m_nCode);
    ar.WriteI32(r->m_nInstance);
    ar.WriteI32(r->m_nCount);
    ar.WriteU8(r->m_pDef->type);
    ar.WriteU8(doc.GetSecurityLevel(*r));
    WriteValue(doc, *r, ar);
  }
  ar.WriteI32(kConfigDataEndMarker);
}

void LoadConfigData(ConfigDocument& doc, Archive& ar) {
  const CFileHeader header = ReadFileHeader(ar, {FILE_SIG_DATA, FILE_SIG_DATA_OLD});

  // Everything goes into a fresh image first, as into a new document: records the file
  // does not hold keep no value.
  auto image = std::make_unique<ValueImage>();
  image->fill(0);
  std::vector<uint8_t> valid(doc.RecordCount(), 0);
  // A port that names no link is kept and said once the file has loaded (its values are
  // the file's all the same).
  const int32_t port = ar.ReadI32();
  const uint32_t address = ar.ReadU32();
  ar.ReadF32();
  const int32_t reserved = ar.ReadI32();

  int dropped = 0;
  for (;;) {
    const int32_t folder = ar.ReadI32();
    if (folder == kConfigDataEndMarker) break;
    const int32_t code = ar.ReadI32();
    const int32_t instance = ar.ReadI32();
    const int32_t count = ar.ReadI32();
    const uint8_t type = ar.ReadU8();
    const uint8_t level = ar.ReadU8();
    uint8_t bytes[kTextValueFileSize];
    const std::size_t n = FileValueSize(type);
    ar.ReadExact(bytes, n);

    // A record is taken only when it names one of ours of the same data type; any other
    // was read to keep the stream in step and is dropped.
    const DBParam* r = FindFileRecord(doc, header.signature, folder, code, instance, count);
    if (!r || r->m_pDef->type != type) {
      ++dropped;
      continue;
    }
    // A text's 25 bytes may reach into the codes after it: take only its own room.
    if (const auto at = r->ValueOffset())
      std::memcpy(image->data() + *at, bytes,
                  std::min({n, type == kTypeText ? doc.ValueRoom(*r) : n, kValueImageSize - *at}));
    if (const auto at = r->SecurityOffset()) (*image)[*at] = level;
    valid[doc.RecordIndex(*r)] = 1;
  }

  std::string message = RevisionMessage(header.signature, VersionWordToRevision(header.version));
  if (dropped > 0) {
    if (!message.empty()) message += "\n\n";
    message += DroppedValuesMessage(dropped);
  }
  if (!message.empty()) ShowMessage(message, MsgButtons::Ok, MsgIcon::Warning);

  doc.m_Image = *image;
  for (std::size_t i = 0; i < valid.size(); ++i) doc.Record(i).m_bValid = valid[i];
  doc.m_nCommPort = port;
  doc.m_dwAddress = address;
  doc.m_nReserved = reserved;
}

std::string DroppedValuesMessage(int dropped) {
  return dropped == 1 ? std::string("1 value in this file matches no program code of this revision and was not loaded.")
                      : std::to_string(dropped) +
                            " values in this file match no program code of this revision and were not loaded.";
}

// The document's own file commands: the data file owns the document's file job.
void ConfigDocument::Serialize(Archive& ar) {
  if (ar.IsStoring())
    StoreConfigData(*this, ar);
  else
    LoadConfigData(*this, ar);
}

bool ConfigDocument::LoadDataFile(const std::string& path, std::string* error) {
  if (!LoadArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error, kMaxConfigDataFileSize)) return false;
  OnDataFileLoaded();
  return true;
}

bool ConfigDocument::SaveDataFile(const std::string& path, std::string* error) {
  if (!SaveArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error)) return false;
  // Saving a program-mode session ends program mode, once the file is safely written.
  if (ConnectionState == 4) SendLoCommand();
  return true;
}
