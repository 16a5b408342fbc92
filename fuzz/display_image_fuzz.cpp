// A display image read back from a controller: any bytes either parse into a sorted display
// whose entries the editor can show, or are refused leaving the document as it was.
#include "report/display_doc.h"
#include "report_fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzReportImage<CDisplay>(data, size, {ProcessDisplayImage, BuildDisplayImage, 21});
}
