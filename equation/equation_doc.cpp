/*
 * Reads and writes the equation set file: a header, the set's name in a fixed-width field, the
 * disable-all flag, a line count, then one tagged record per line. A comment line stores only its
 * type and text, and any other line stores its number, then value, kind and operator for each
 * slot, and its disable flag. Loading builds the lines in a local vector and throws on a bad type,
 * a line HasSoundSlots rejects or a flag other than 0 or 1. Finder wraps FindEquationLine as a
 * function for lookups by target.
 */
#include "equation/equation_doc.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "dictionary/c_locale.h"
#include "foundation/archive.h"
#include "foundation/archive_file.h"
#include "foundation/archive_objects.h"
#include "foundation/file_header.h"

namespace {

constexpr ArchiveClass kEquationClass = {"CEquation", 0};

[[noreturn]] void BadFile(const char* what) { throw ArchiveException(ArchiveException::kGeneric, what); }

void StoreLine(const CEquation& line, Archive& ar) {
  ar.WriteI32(line.m_nType);
  if (line.IsComment()) {
    ar.WriteString(line.m_strText);
    return;
  }
  // Only the low 16 bits of the number are written, and LoadLine reads them back as a signed
  // int16_t, so a stored 65535 comes back as -1.
  ar.WriteU16(static_cast<uint16_t>(line.m_nNumber));
  for (int i = 0; i < CEquation::kSlots; ++i) {
    ar.WriteF64(line.m_dValue[i]);
    ar.WriteI32(line.m_nKind[i]);
    ar.WriteI32(line.m_nOperator[i]);
  }
  ar.WriteI32(line.m_bDisabled);
}

std::unique_ptr<CEquation> LoadLine(Archive& ar) {
  auto line = std::make_unique<CEquation>();
  line->m_nType = ar.ReadI32();
  if (line->m_nType < 0 || line->m_nType >= kLineTypeCount) BadFile("line type");
  if (line->IsComment()) {
    line->m_strText = ar.ReadString();
    return line;
  }
  line->m_nNumber = static_cast<int16_t>(ar.ReadU16());
  for (int i = 0; i < CEquation::kSlots; ++i) {
    line->m_dValue[i] = ar.ReadF64();
    line->m_nKind[i] = ar.ReadI32();
    line->m_nOperator[i] = ar.ReadI32();
  }
  if (!HasSoundSlots(*line)) BadFile("line slot");
  line->m_bDisabled = ar.ReadI32();
  if (line->m_bDisabled != 0 && line->m_bDisabled != 1) BadFile("disable flag");
  line->m_strText = ProvisionalLineText(*line);
  return line;
}

}  // namespace

std::string BadEquationLineMessage(std::string_view refusal, int line) {
  return NamedRefusal(refusal, FormatC("the layout of line %d is wrong", line));
}

std::string ProvisionalLineText(const CEquation& line) {
  const int type = line.m_nType;
  if (type < 0 || type >= kLineTypeCount) return "?";
  const std::string expression = line.GetExpressionText();
  // Types up to kTypeDigOut6 and the timers from kTypeTimer1 + 1 to kTypeTimer8 show their number
  // after the prefix, as "<prefix>3 = expr"; every other type shows the prefix alone.
  if (type <= kTypeDigOut6 || (type >= kTypeTimer1 + 1 && type <= kTypeTimer8))
    return FormatC("%s%d = %s", RegisterTypePrefixes[type], line.m_nNumber, expression.c_str());
  return FormatC("%s = %s", RegisterTypePrefixes[type], expression.c_str());
}

void CEquationDoc::Serialize(Archive& ar) {
  ArchiveObjectMap objects(ar);
  if (ar.IsStoring()) {
    CFileHeader header(FILE_SIG_EQUATION, PROGRAM_VERSION_WORD, kEquationFileTitle, kFileNotice);
    header.Serialize(ar);
    // The name is cut to kEquationNameLength bytes and zero-padded in a field one byte longer, so
    // the stored field always ends in a zero.
    char name[kEquationNameLength + 1] = {};
    std::memcpy(name, m_strName.data(), std::min(m_strName.size(), kEquationNameLength));
    ar.WriteBytes(name, sizeof name);
    ar.WriteI32(m_bDisableAll);
    ar.WriteCount(m_lines.size());
    for (const auto& line : m_lines) {
      objects.WriteObjectTag(kEquationClass);
      StoreLine(*line, ar);
    }
    return;
  }

  ReadFileHeader(ar, {FILE_SIG_EQUATION});
  char name[kEquationNameLength + 1];
  ar.ReadExact(name, sizeof name);
  // Ends the string even when the file's field holds no zero byte, so the name keeps at most
  // kEquationNameLength characters.
  name[kEquationNameLength] = 0;
  const int32_t disable_all = ar.ReadI32();
  if (disable_all != 0 && disable_all != 1) BadFile("disable-all flag");
  // No count limit: a set of more lines than the controller takes opens, and its dump
  // refuses it until enough lines are deleted.
  const std::size_t count = ar.ReadCount();
  std::vector<std::unique_ptr<CEquation>> lines;
  for (std::size_t i = 0; i < count; ++i) {
    objects.ReadObjectTag({&kEquationClass, 1});
    try {
      lines.push_back(LoadLine(ar));
    } catch (const ArchiveException& e) {
      if (e.cause() == ArchiveException::kEndOfFile) throw;  // a file cut short, not a line
      // The lines are counted from 1, as the list shows them.
      const int line = static_cast<int>(std::min<std::size_t>(i + 1, INT_MAX));
      throw ArchiveException(e.cause(), e.what(), BadEquationLineMessage(kUnexpectedFileFormatLead, line));
    }
  }
  // The members change only here, after every record has been read, so a throw anywhere above
  // leaves the set as it was.
  m_strName = name;
  m_bDisableAll = disable_all;
  m_lines = std::move(lines);
}

bool CEquationDoc::OnOpenDocument(const std::string& path, std::string* error) {
  // The modified flag is cleared only when the whole load succeeds; on failure the error text
  // comes from LoadArchiveFile.
  if (!LoadArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error)) return false;
  SetModifiedFlag(false);
  return true;
}

bool CEquationDoc::OnSaveDocument(const std::string& path, std::string* error) {
  if (!SaveArchiveFile(path, [this](Archive& ar) { Serialize(ar); }, error)) return false;
  SetModifiedFlag(false);
  return true;
}

int CEquationDoc::FindEquationLine(int type, int number) const {
  int position = 0;
  for (const auto& line : m_lines) {
    if (line->IsComment()) continue;
    // Comment lines are not counted: in [comment, A, comment, B], B is at position 2. With
    // duplicate targets the first one wins.
    ++position;
    if (line->m_nType == type && line->m_nNumber == number) return position;
  }
  return 0;
}

EquationLineFinder CEquationDoc::Finder() const {
  // The function captures this, so it must not be used after the document is gone.
  return [this](int type, int number) { return FindEquationLine(type, number); };
}
