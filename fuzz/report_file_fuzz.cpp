// A report file from disk: any bytes either load or are refused without change, and a
// loaded report saves to bytes that load to the same report again.
#include "report_fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReportFile<CReport>(data, size); }
