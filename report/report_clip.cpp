/*
 * Copies a report entry or display item into a flat record and back, and turns that record into
 * bytes and back. EncodeReportEntryClip writes the four-byte tag, then the numbers (the four-byte
 * ones lowest byte first), then the format and the text, each as a length byte and its bytes.
 * DecodeReportEntryClip reads the same order through Reader, whose every read checks the bounds.
 * It refuses a block that is short, has bytes left over or holds a value out of range.
 */
#include "report/report_clip.h"

#include <cstring>

#include "report/display_item.h"
#include "report/format_check.h"
#include "report/report_item.h"

namespace {
constexpr uint8_t kMagic[4] = {'T', 'R', 'E', '2'};
constexpr uint8_t kLastCharSet = 4;
// An entry's text travels whole, up to what its length byte counts.
constexpr std::size_t kClipTextLimit = 255;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes a length byte, then at most `limit` bytes, so a longer string is cut; `limit` must stay
// at 255 or below for one byte to count it.
void PutText(std::vector<uint8_t>& out, const std::string& s, std::size_t limit) {
  const std::size_t n = std::min(s.size(), limit);
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  bool U8(uint8_t* v) {
    if (pos_ + 1 > b_.size()) return false;
    *v = b_[pos_++];
    return true;
  }
  bool U32(uint32_t* v) {
    if (pos_ + 4 > b_.size()) return false;
    *v = 0;
    // Example: the bytes 04 03 02 01 give 0x01020304.
    for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(b_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
  }
  // Fails on a length above `limit`, on a length that runs past the end, and on a NUL inside the
  // text, which the encoder never writes because it cuts each text at its first NUL.
  bool Text(std::string* s, std::size_t limit) {
    uint8_t n;
    if (!U8(&n) || n > limit || pos_ + n > b_.size()) return false;
    s->assign(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return s->find('\0') == std::string::npos;
  }
  bool AtEnd() const { return pos_ == b_.size(); }

 private:
  std::span<const uint8_t> b_;
  std::size_t pos_ = 0;
};
}  // namespace

ReportEntryClip ClipOf(const ReportItem& item) {
  ReportEntryClip clip;
  clip.type = item.m_nType;
  clip.reg = item.m_nRegister;
  clip.format = item.Format();
  clip.text = item.m_strText;
  clip.reference = item.m_nReference;
  clip.restriction = item.m_nRestriction;
  clip.offset = item.m_bOffset;
  // Only a display item fills font and attribute; a plain entry leaves the struct's defaults of 1
  // and 3.
  if (const auto* d = dynamic_cast<const DisplayItem*>(&item)) {
    clip.kind = ClipKind::kDisplayItem;
    clip.font = d->m_nFont;
    clip.attribute = d->m_nAttribute;
  }
  return clip;
}

void ApplyClip(const ReportEntryClip& clip, ReportItem& item) {
  item.m_nType = clip.type;
  item.m_nRegister = clip.reg;
  // A user text names no data item, so its definition stays null; any other type looks its
  // register up again.
  item.m_pDef = clip.type == kItemUserText ? nullptr : FindDataItemDef(clip.reg);
  item.SetFormat(clip.format);
  item.m_strText = clip.text;
  item.m_nReference = clip.reference;
  item.m_nRestriction = clip.restriction;
  item.m_bOffset = clip.offset;
  if (auto* d = dynamic_cast<DisplayItem*>(&item)) {
    d->m_nFont = clip.font;
    d->m_nAttribute = clip.attribute;
  }
}

std::vector<uint8_t> EncodeReportEntryClip(const ReportEntryClip& clip) {
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  out.push_back(static_cast<uint8_t>(clip.kind));
  out.push_back(static_cast<uint8_t>(clip.type));
  PutU32(out, clip.reg);
  PutU32(out, clip.reference);
  out.push_back(static_cast<uint8_t>(clip.restriction));
  out.push_back(clip.offset ? 1 : 0);
  PutU32(out, static_cast<uint32_t>(clip.font));
  PutU32(out, static_cast<uint32_t>(clip.attribute));
  out.push_back(clip.char_set >= 0 && clip.char_set <= kLastCharSet ? static_cast<uint8_t>(clip.char_set) : 0);
  PutText(out, clip.format.substr(0, clip.format.find('\0')), kFormatFieldSize - 1);
  PutText(out, clip.text.substr(0, clip.text.find('\0')), kClipTextLimit);
  return out;
}

std::optional<ReportEntryClip> DecodeReportEntryClip(std::span<const uint8_t> bytes) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  Reader r(bytes.subspan(sizeof kMagic));
  ReportEntryClip clip;
  uint8_t kind, type, restriction, offset, char_set;
  uint32_t font, attribute;
  // The reads follow the order the encoder writes, and AtEnd refuses any bytes left after the
  // text.
  if (!r.U8(&kind) || !r.U8(&type) || !r.U32(&clip.reg) || !r.U32(&clip.reference) || !r.U8(&restriction) ||
      !r.U8(&offset) || !r.U32(&font) || !r.U32(&attribute) || !r.U8(&char_set) ||
      !r.Text(&clip.format, kFormatFieldSize - 1) || !r.Text(&clip.text, kClipTextLimit) || !r.AtEnd())
    return std::nullopt;
  // Ranges are checked only after the whole block has been read; a failure in either step returns
  // nothing, so a half-filled clip never reaches the caller.
  if (kind > 1 || type >= kReportItemTypeCount || restriction >= kReportPrintConditionCount || offset > 1 ||
      char_set > kLastCharSet || !IsDisplayFont(static_cast<int32_t>(font)) ||
      !IsDisplayAttribute(static_cast<int32_t>(attribute)))
    return std::nullopt;
  clip.kind = static_cast<ClipKind>(kind);
  clip.type = type;
  clip.restriction = restriction;
  clip.offset = offset;
  clip.char_set = char_set;
  clip.font = static_cast<int32_t>(font);
  clip.attribute = static_cast<int32_t>(attribute);
  return clip;
}

std::string EntryTextFromPlainText(std::string_view text) {
  std::string s(text.substr(0, text.find('\0')));
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  if (s.size() > kItemTextLimit) s.resize(kItemTextLimit);
  return s;
}
