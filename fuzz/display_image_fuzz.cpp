// A display image read back from a controller: any bytes either parse into a sorted display
// whose entries the editor can show, or are refused leaving the document as it was.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dictionary/literals.h"
#include "foundation/byte_order.h"
#include "foundation/crc32.h"
#include "fuzz_support.h"
#include "report/display_doc.h"
#include "report/report_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool literals = InitLiterals();
  (void)literals;
  CDisplay doc;
  doc.OnNewDocument();
  // The checksum is made right so that the records and texts behind it get fuzzed.
  std::vector<uint8_t> image(data, data + size);
  if (size >= 4) StoreBigEndian32(image.data() + size - 4, Crc32(image.data(), size - 4));
  std::string error;
  if (!ProcessDisplayImage(doc, image, &error)) {
    FUZZ_CHECK(doc.Items().empty() && doc.m_nColumns == 21);
    return 0;
  }
  FUZZ_CHECK(doc.m_nWidth == doc.m_nColumns && doc.m_nColumns >= 1 && doc.m_nColumns <= 255);
  const ReportItem* previous = nullptr;
  for (const ReportItem* item : doc.Items()) {
    FUZZ_CHECK(item->m_nLine >= 0 && item->m_nColumn >= 0);
    FUZZ_CHECK(item->m_nRestriction >= 0 && item->m_nRestriction < kReportPrintConditionCount);
    FUZZ_CHECK(item->m_strText.size() <= kItemTextLimit);
    if (previous) FUZZ_CHECK(previous->m_nLine < item->m_nLine ||
                             (previous->m_nLine == item->m_nLine && previous->m_nColumn <= item->m_nColumn));
    previous = item;
  }
  // What was read can be saved and sent again.
  CDisplay again;
  FUZZ_CHECK(again.LoadFromBytes(doc.SaveToBytes(), &error));
  std::vector<uint8_t> rebuilt;
  BuildDisplayImage(doc, &rebuilt, &error);
  return 0;
}
