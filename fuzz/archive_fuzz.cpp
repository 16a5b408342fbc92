// The archive reader under a file header: any bytes are read or refused with the
// archive's exception, never read past.
#include <cstring>

#include "foundation/archive.h"
#include "foundation/file_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An ArchiveException from the header or any read ends the run as a refusal; only a FUZZ_CHECK
  // abort or a memory fault is a finding.
  try {
    Archive ar({data, size});
    CFileHeader header = ReadFileHeader(ar, {FILE_SIG_DATA, FILE_SIG_DATA_OLD, FILE_SIG_REPORT,
                                             FILE_SIG_EQUATION, FILE_SIG_TRANSLATION,
                                             FILE_SIG_DISPLAY});
    // The fixed-size title and notice must each keep a terminating zero, so they can be read as C
    // strings.
    FUZZ_CHECK(std::memchr(header.title, 0, sizeof header.title) != nullptr);
    FUZZ_CHECK(std::memchr(header.notice, 0, sizeof header.notice) != nullptr);
    while (ar.Remaining() > 0) {
      // The next byte picks the next read, so the input chooses the order of field types; byte 9
      // gives 9 % 6 = 3, a double.
      switch (ar.ReadU8() % 6) {
        case 0: (void)ar.ReadString(); break;
        case 1: (void)ar.ReadCount(); break;
        case 2: (void)ar.ReadU32(); break;
        case 3: (void)ar.ReadF64(); break;
        case 4: {
          char buf[64];
          FUZZ_CHECK(ar.ReadBytes(buf, sizeof buf) <= sizeof buf);
          break;
        }
        default: (void)ar.ReadU16(); break;
      }
    }
  } catch (const ArchiveException&) {
  }
  return 0;
}
