// The bodies that the report and display targets share: a display is a report with other
// sizes, so one body checks either, given the document type and its image functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dictionary/literals.h"
#include "foundation/byte_order.h"
#include "foundation/crc32.h"
#include "fuzz_support.h"
#include "report/report_doc.h"
#include "report/report_image.h"

// A file from disk: any bytes either load or are refused without change, and a loaded
// document saves to bytes that load to the same document again.
template <typename Doc>
int FuzzReportFile(const uint8_t* data, size_t size) {
  static const bool literals = InitLiterals();
  (void)literals;
  Doc doc;
  const auto before = doc.SaveToBytes();
  std::string error;
  if (!doc.LoadFromBytes(std::span<const uint8_t>(data, size), &error)) {
    FUZZ_CHECK(doc.SaveToBytes() == before);
    return 0;
  }
  const auto saved = doc.SaveToBytes();
  Doc again;
  FUZZ_CHECK(again.LoadFromBytes(saved, &error));
  FUZZ_CHECK(again.SaveToBytes() == saved);
  return 0;
}

template <typename Doc>
struct ReportImageFunctions {
  bool (*process)(Doc&, std::span<const uint8_t>, std::string*);
  bool (*build)(Doc&, std::vector<uint8_t>*, std::string*, const EntryTextShown&);
  int new_columns;  // the columns of a new document, kept when an image is refused
};

// An image read back from a controller: any bytes either parse into a sorted document
// whose entries the editor can show, or are refused leaving the document as it was.
template <typename Doc>
int FuzzReportImage(const uint8_t* data, size_t size, const ReportImageFunctions<Doc>& image_functions) {
  static const bool literals = InitLiterals();
  (void)literals;
  Doc doc;
  doc.OnNewDocument();
  // The checksum is made right so that the records and texts behind it get fuzzed.
  std::vector<uint8_t> image(data, data + size);
  if (size >= 4) StoreBigEndian32(image.data() + size - 4, Crc32(image.data(), size - 4));
  std::string error;
  if (!image_functions.process(doc, image, &error)) {
    FUZZ_CHECK(doc.Items().empty() && doc.m_nColumns == image_functions.new_columns);
    return 0;
  }
  FUZZ_CHECK(doc.m_nWidth == doc.m_nColumns && doc.m_nColumns >= 1 && doc.m_nColumns <= 255);
  const ReportItem* previous = nullptr;
  for (const ReportItem* item : doc.Items()) {
    FUZZ_CHECK(item->m_nLine >= 0 && item->m_nColumn >= 0);
    FUZZ_CHECK(item->m_nRestriction >= 0 && item->m_nRestriction < kReportPrintConditionCount);
    if (previous) FUZZ_CHECK(previous->m_nLine < item->m_nLine ||
                             (previous->m_nLine == item->m_nLine && previous->m_nColumn <= item->m_nColumn));
    previous = item;
  }
  // What was read can be saved and sent again, and what is sent again reads back as it was
  // sent.
  Doc again;
  FUZZ_CHECK(again.LoadFromBytes(doc.SaveToBytes(), &error));
  std::vector<uint8_t> rebuilt;
  // (A report whose last text holds a form feed, with form feed off, is refused here: it
  // would read back as that form feed.)
  if (!image_functions.build(doc, &rebuilt, &error, {})) return 0;
  Doc back;
  back.OnNewDocument();
  FUZZ_CHECK(image_functions.process(back, rebuilt, &error));
  std::vector<uint8_t> sent_again;
  FUZZ_CHECK(image_functions.build(back, &sent_again, &error, {}) && sent_again == rebuilt);
  return 0;
}
