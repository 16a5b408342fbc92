/*
 * Holds a translation document: its name, its character set and a fixed list of
 * kTranslationEntries texts, with loading, saving, upgrading and backup. Serialize reads a whole
 * file into locals before assigning the members, then upgrades texts from an older revision and
 * sets m_bUpgraded. BackupUpgradedFile, called later by the view, links or copies the loaded file
 * to the backup name and saves the upgraded texts. The other methods change or read the texts for
 * the views and the image exchange.
 */
#include "translation/translation_document.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "dictionary/literals.h"
#include "foundation/archive.h"
#include "foundation/archive_file.h"
#include "foundation/file_header.h"
#include "foundation/file_io.h"
#include "foundation/message_service.h"
#include "translation/translation_image.h"
#include "translation/translation_upgrade.h"

namespace {

constexpr char kPreviousRevision[] = "This file is from a previous revision. It will be updated now.";
constexpr char kUnknownRevision[] = "Unable to determine source revision... aborting upgrade";
constexpr char kBackupFailed[] = "Unable to create backup copy.. Select Save As.. to preserve original";

// Gives the file `from` the second name `to` unless `to` exists: a backup never replaces
// another file, and the file keeps its own name until a save replaces it whole.
bool AddNameNoReplace(const std::string& from, const std::string& to) {
  // A hard link gives the file a second name without copying, and it fails with EEXIST when the
  // backup name is taken.
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  // Only errors from a file system that cannot link fall back to a copy. Any other error, an
  // existing target included, fails.
  if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK) return false;
  // A file system without second names: a copy, made only as a new file.
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadWholeFile(from, &bytes, &reason)) return false;
  // O_EXCL keeps an existing target from being replaced, and O_NOFOLLOW refuses a symbolic link at
  // that name.
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The copy counts only when every byte was written and flushed to disk; otherwise the partial
  // file is removed.
  const bool whole = done == bytes.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !whole) {
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

// Only ASCII letters change; the bytes of other code-page letters pass through as they are.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string TranslationBackupPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // Example: "dir/file.LGT" gives "dir/file.LXB"; "dir.x/file" and "dir/.hidden" have no extension
  // and gain ".LXB".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? path.substr(0, dot) : path) + kTranslationBackupExtension;
}

CTranslation::CTranslation() : m_texts(kTranslationEntries) {}

bool CTranslation::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  m_strName = kNewTranslationName;
  m_nCharSet = kCharSetDefault;
  return true;
}

bool CTranslation::OnOpenDocument(const std::string& path, std::string* error) {
  if (!LoadArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error)) return false;
  // A load that upgraded still starts unmodified; BackupUpgradedFile marks it later.
  SetModifiedFlag(false);
  return true;
}

bool CTranslation::OnSaveDocument(const std::string& path, std::string* error) {
  return SaveArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error);
}

void CTranslation::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    CFileHeader header(FILE_SIG_TRANSLATION, PROGRAM_VERSION_WORD, kTranslationFileTitle, kFileNotice);
    header.Serialize(ar);
    ar.WriteI32(m_nCharSet);
    char name[kTranslationNameField] = {};
    // At most 42 name bytes are stored, so the 43-byte field always ends in a zero.
    std::memcpy(name, m_strName.data(), std::min(m_strName.size(), kTranslationNameField - 1));
    ar.WriteBytes(name, sizeof name);
    ar.WriteCount(m_texts.size());
    for (const std::string& text : m_texts) ar.WriteString(text);
    return;
  }

  // Everything is read before anything is taken, so a short file changes nothing.
  const CFileHeader header = ReadFileHeader(ar, {FILE_SIG_TRANSLATION});
  const int32_t char_set = ar.ReadI32();
  char name[kTranslationNameField];
  ar.ReadExact(name, sizeof name);
  // Forces a terminating zero even when the stored field has none.
  name[sizeof name - 1] = 0;
  const std::size_t count = ar.ReadCount();
  // Each text takes at least its length byte: a count beyond that is not a translation.
  if (count > ar.Remaining()) throw ArchiveException(ArchiveException::kEndOfFile, "text count");
  // Only the entries of the text list are kept; texts past them are read (the file must
  // still hold them) but not stored, so a huge count costs no memory.
  std::vector<std::string> texts;
  texts.reserve(kTranslationEntries);
  for (std::size_t i = 0; i < count; ++i) {
    std::string text = ar.ReadString();
    if (i < kTranslationEntries) texts.push_back(std::move(text));
  }
  // A short list is padded with empty texts, so m_texts always has kTranslationEntries entries.
  texts.resize(kTranslationEntries);

  m_nCharSet = char_set;
  m_strName = name;
  m_texts = std::move(texts);
  m_bUpgraded = 0;

  const float revision = VersionWordToRevision(header.version);
  // A file of the current revision, 0.24, needs no upgrade.
  if (std::fabs(static_cast<double>(revision) - 0.24) <= 0.001) return;
  ShowMessage(kPreviousRevision);
  const int from = FindTranslationRevision(revision);
  if (from < 0) {
    ShowMessage(kUnknownRevision);
    return;
  }
  // Steps are applied in order, from the file's revision through the last one.
  for (int step = from; step < static_cast<int>(kTranslationRevisionCount); ++step) ApplyUpgradeStep(m_texts, step);
  m_bUpgraded = 1;
}

bool CTranslation::ApplyUpgradeStep(std::vector<std::string>& texts, int step) {
  return ApplyTranslationUpgradeStep(texts, step);
}

bool CTranslation::MakeUpper() {
  for (std::size_t i = 0; i < kTranslatedTexts; ++i) {
    std::string text = DefaultLiterals[i];
    std::transform(text.begin(), text.end(), text.begin(), AsciiUpper);
    m_texts[i] = std::move(text);
  }
  SetModifiedFlag(true);
  UpdateAllViews(nullptr, kHintTextsReplaced);
  return true;
}

bool CTranslation::BackupUpgradedFile() {
  if (!m_bUpgraded) return false;
  // Cleared and marked modified first, so a failed backup is not retried and the upgraded texts
  // still wait for a save.
  m_bUpgraded = 0;
  SetModifiedFlag(true);
  const std::string path = GetPathName();
  if (path.empty() || !AddNameNoReplace(path, TranslationBackupPath(path))) {
    ShowMessage(kBackupFailed);
    return false;
  }
  ShowMessage(std::string("Original file backed up with extension ") + kTranslationBackupExtension);
  // The save goes to the original path, while the backup name keeps the file as it was loaded.
  DoFileSave();
  return true;
}

void CTranslation::TakeImage(const TranslationImageContents& image) {
  m_strName = image.name;
  m_nCharSet = image.char_set;
  // An image with fewer texts leaves the remaining entries unchanged.
  for (std::size_t i = 0; i < kTranslatedTexts && i < image.texts.size(); ++i) m_texts[i] = image.texts[i];
  SetModifiedFlag(true);
}

std::vector<uint8_t> CTranslation::BuildImage() const {
  std::vector<uint8_t> image;
  BuildTranslationImage(m_strName, m_nCharSet, m_texts, &image);
  return image;
}

bool CTranslation::IsEmpty() const {
  for (std::size_t i = 0; i < kTranslatedTexts && i < m_texts.size(); ++i)
    if (!m_texts[i].empty() && m_texts[i][0] != '\0') return false;
  return true;
}
