// A display file from disk: any bytes either load or are refused without change, and a
// loaded display saves to bytes that load to the same display again.
#include "report/display_doc.h"
#include "report_fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReportFile<CDisplay>(data, size); }
