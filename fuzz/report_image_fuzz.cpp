// A report image read back from a controller: any bytes either parse into a sorted report
// whose entries the editor can show, or are refused leaving the document as it was.
#include "report_fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzReportImage<CReport>(data, size, {ProcessReportImage, BuildReportImage, 80});
}
