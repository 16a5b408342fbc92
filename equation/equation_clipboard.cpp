/*
 * Turns one equation line into a flat byte block for the clipboard and back. EncodeEquationItem
 * writes every field in one fixed order, and DecodeEquationItem reads the same order and refuses
 * any block whose header fields, text length or slots do not hold up, so a paste never yields a
 * half-read line.
 */
#include "equation/equation_clipboard.h"

#include <span>

#include "foundation/archive.h"

namespace {
constexpr int32_t kEquationLineKind = 1;
constexpr std::size_t kMaxCommentText = 4096;
}  // namespace

std::string EncodeEquationItem(const CEquation& line) {
  Archive ar;
  ar.WriteI32(kEquationLineKind);
  ar.WriteI32(line.m_nType);
  ar.WriteI32(line.m_nNumber);
  ar.WriteI32(line.m_bDisabled);
  for (double v : line.m_dValue) ar.WriteF64(v);
  for (int32_t k : line.m_nKind) ar.WriteI32(k);
  for (int32_t op : line.m_nOperator) ar.WriteI32(op);
  const std::string text = line.IsComment() ? line.m_strText : std::string();
  ar.WriteU32(static_cast<uint32_t>(text.size()));
  ar.WriteBytes(text.data(), text.size());
  return std::string(ar.Buffer().begin(), ar.Buffer().end());
}

std::optional<CEquation> DecodeEquationItem(std::string_view data) {
  try {
    // Any read past the end of the block throws ArchiveException, which the catch below turns into
    // nullopt.
    Archive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    if (ar.ReadI32() != kEquationLineKind) return std::nullopt;
    CEquation line;
    line.m_nType = ar.ReadI32();
    const int32_t number = ar.ReadI32();
    line.m_bDisabled = ar.ReadI32();
    // Type, number and flag are checked before the number is narrowed to int16_t, so a number such
    // as 40000 is refused rather than wrapped.
    if (line.m_nType < 0 || line.m_nType >= kLineTypeCount || number < INT16_MIN || number > INT16_MAX ||
        (line.m_bDisabled != 0 && line.m_bDisabled != 1))
      return std::nullopt;
    line.m_nNumber = static_cast<int16_t>(number);
    for (double& v : line.m_dValue) v = ar.ReadF64();
    for (int32_t& k : line.m_nKind) k = ar.ReadI32();
    for (int32_t& op : line.m_nOperator) op = ar.ReadI32();
    const uint32_t length = ar.ReadU32();
    // The text length must account for exactly the bytes left, so a block with trailing bytes is
    // refused. A line that is not a comment never carries text, and resize(0) below empties its
    // default "New Equation".
    if (length > kMaxCommentText || length != ar.Remaining() || (length > 0 && !line.IsComment()))
      return std::nullopt;
    line.m_strText.resize(length);
    ar.ReadExact(line.m_strText.data(), length);
    if (!HasSoundSlots(line)) return std::nullopt;
    return line;
  } catch (const ArchiveException&) {
    return std::nullopt;
  }
}
