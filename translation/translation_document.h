// A translation of the controller's texts: a replacement for each of slots 0 to 1802 of
// the default texts, its name and the character set the replacements are written in.
// Entry 1803 (the end marker's slot) is kept and saved but never shown, sent or printed.
// The ".LGT" file is an archive: the file header, the character set, the name in 43
// bytes and the texts as a string array; files of older text lists are upgraded on load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/document.h"

class Archive;
struct TranslationImageContents;

inline constexpr std::size_t kTranslationEntries = 1804;
inline constexpr std::size_t kTranslatedTexts = 1803;  // entries shown, sent and printed
inline constexpr std::size_t kTranslationNameField = 43;
inline constexpr char kTranslationFileTitle[] = "Tolvane Translation (.LGT)";
inline constexpr char kNewTranslationName[] = "New Translation";
inline constexpr char kTranslationBackupExtension[] = ".LXB";

// The character sets of a translation; any other value shows as the default.
enum TranslationCharSet { kCharSetDefault = 0, kCharSet866 = 1, kCharSet1251 = 2, kCharSet1250 = 3, kCharSet1253 = 4 };

// The hint of an update after every text of the document changed: the views fill their
// rows anew.
inline constexpr long kHintTextsReplaced = 1;

class CTranslation : public Document {
 public:
  CTranslation();

  std::string m_strName;
  int m_nCharSet = kCharSetDefault;
  std::vector<std::string> m_texts;
  int m_bUpgraded = 0;  // the last load upgraded a file of an older text list

  bool OnNewDocument() override;
  // A file that cannot be read or is not a translation leaves the document as it was.
  bool OnOpenDocument(const std::string& path, std::string* error) override;
  bool OnSaveDocument(const std::string& path, std::string* error) override;
  // Stores the file, or loads it and upgrades an older one (telling the user). A load
  // that throws ArchiveException has changed nothing.
  void Serialize(Archive& ar);

  static bool ApplyUpgradeStep(std::vector<std::string>& texts, int step);

  // Every translation becomes its default text in capitals. The document is marked
  // modified and its views fill their rows anew.
  bool MakeUpper();

  // After the first fill of a view on an upgraded file: gives the file as it was loaded
  // the backup name as well (".LXB" in place of the file name's extension, never over an
  // existing file), then saves the upgraded texts under the document's own path, which
  // keeps the original until the save replaces it. Tells the user either way. False when
  // there was nothing to back up or the backup could not be made.
  bool BackupUpgradedFile();

  // Takes the name, character set and texts 0 to 1802 of an image read from the
  // controller; entry 1803 stays. The document is marked modified.
  void TakeImage(const TranslationImageContents& image);

  // The language image of this translation.
  std::vector<uint8_t> BuildImage() const;
  // Whether every text that would be sent is empty (nothing to send).
  bool IsEmpty() const;
};

// The backup name of `path`: its file name's extension (from the last "." after the last
// "/") replaced by ".LXB", or ".LXB" added when the file name has none.
std::string TranslationBackupPath(const std::string& path);
