// The block that carries one report entry or display item on the clipboard and in a drag
// ("TolvaneReportEntry"): every field of the entry and a kind tag, never a pointer, so that
// another copy of the program can paste it too. Plain text pasted or dropped becomes a
// user-defined text entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ReportItem;

inline constexpr const char kReportEntryFormat[] = "TolvaneReportEntry";

enum class ClipKind : uint8_t { kReportEntry = 0, kDisplayItem = 1 };

// The contents of one entry without its place on the page.
struct ReportEntryClip {
  ClipKind kind = ClipKind::kReportEntry;
  int type = 2;
  uint32_t reg = 0;
  std::string format = "%s";
  std::string text;
  uint32_t reference = 0;
  int restriction = 0;
  int offset = 0;
  int font = 1;
  int attribute = 3;
  // The character set of the document it came from: its texts are bytes in that set's
  // code page (0 to 4; any other set is the default's page and travels as 0).
  int char_set = 0;
};

// The entry's fields; the caller adds its document's character set.
ReportEntryClip ClipOf(const ReportItem& item);
// Puts the block's contents into `item` (its place stays); the item's definition is looked
// up again from the register.
void ApplyClip(const ReportEntryClip& clip, ReportItem& item);

std::vector<uint8_t> EncodeReportEntryClip(const ReportEntryClip& clip);
// Nothing for a block that is short, of another version, or holds a field out of range.
std::optional<ReportEntryClip> DecodeReportEntryClip(std::span<const uint8_t> bytes);

// Pasted or dropped text as an entry's text: each CR and LF a blank, cut at a NUL and to
// the 23 characters an entry keeps.
std::string EntryTextFromPlainText(std::string_view text);
