// The controller's report and user display images: a 50-byte header, one 50-byte record
// per entry, an end record of zeros, the texts of the text entries each with its NUL, a
// zero byte, and the CRC-32 of all of it, big-endian.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/controller_buffer.h"
#include "report/report_item.h"

class CDisplay;
class CReport;

inline constexpr std::size_t kImageHeaderSize = 50;
// A read takes at most the controller's buffer, so a longer image fails its check.
inline constexpr std::size_t kImageReadLimit = kControllerImageBuffer;
// The most entries any image can carry within that buffer: the header, their records, the
// end record, the closing zero byte and the CRC.
inline constexpr std::size_t kMaxImageEntries =
    (kImageReadLimit - kImageHeaderSize - kDeviceRecordSize - 1 - 4) / kDeviceRecordSize;

inline constexpr const char kTransactionReportImage[] = "TRANSRPT.CFG";
inline constexpr const char kProveReportImage[] = "PROVERPT.CFG";
inline constexpr const char kDisplayImage[] = "USERDISP.CFG";

inline constexpr const char kNoEntriesMessage[] = "No Entries Defined. Nothing to download.";
inline constexpr const char kReportCrcMessage[] = "CRC of returned report does not match expected value.";
inline constexpr const char kDisplayCrcMessage[] = "CRC of returned display does not match expected value.";

// The image of `items` in list order on a page of `lines` by `columns`. Refuses (false, the
// reason in *error) an empty list, a page the header cannot hold, an entry whose data
// item is not in the catalogue (the controller would take its record for the end of the
// list and drop every entry after it), an option text that uses its reference as the
// offset (its kind cannot carry that) and an entry whose cell its record cannot hold.
bool BuildDeviceImage(std::span<ReportItem* const> items, int lines, int columns, std::vector<uint8_t>* image,
                      std::string* error, const EntryTextShown& shown = {});

// A report's image; with form feed on, a form-feed text entry follows the last entry, on
// its line at the page's last column. With form feed off, a last text entry that holds a
// form feed is refused: a read would take it for that form-feed entry.
bool BuildReportImage(CReport& report, std::vector<uint8_t>* image, std::string* error,
                      const EntryTextShown& shown = {});
bool BuildDisplayImage(CDisplay& display, std::vector<uint8_t>* image, std::string* error,
                       const EntryTextShown& shown = {});

// Reads an image from the controller into a document, replacing its entries and page size;
// the list is sorted and the grid recomputed. False with the reason in *error, changing
// nothing, for a short or corrupt image, or one that would not read back as it was sent
// (a record of an unknown kind, no end record, a missing text, an instance offset beyond
// its item's instances). A display item of a font or attribute the controller cannot show
// is named by its number and cell.
bool ProcessReportImage(CReport& report, std::span<const uint8_t> image, std::string* error);
bool ProcessDisplayImage(CDisplay& display, std::span<const uint8_t> image, std::string* error);
