// A report entry block pasted or dropped from any program: it either decodes to fields in
// range or is refused, and what decodes goes into an entry and comes out the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "report/display_item.h"
#include "report/report_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto clip = DecodeReportEntryClip(std::span<const uint8_t>(data, size));
  // Plain text takes the same bytes.
  const std::string text = EntryTextFromPlainText(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(text.size() <= kItemTextLimit && text.find_first_of("\r\n") == std::string::npos);
  if (!clip) return 0;
  FUZZ_CHECK(EncodeReportEntryClip(*clip) == std::vector<uint8_t>(data, data + size));
  DisplayItem item;
  ApplyClip(*clip, item);
  FUZZ_CHECK(item.m_strText == clip->text);
  const auto again = DecodeReportEntryClip(EncodeReportEntryClip(ClipOf(item)));
  FUZZ_CHECK(again && again->text == clip->text && again->reg == clip->reg && again->font == clip->font);
  return 0;
}
