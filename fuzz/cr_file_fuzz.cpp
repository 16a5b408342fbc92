// The ".cr" data file loader: a failed load changes nothing; a good load formats every
// record, and saving, loading and saving again gives the same bytes.
#include <cstring>
#include <vector>

#include "config/config_data_file.h"
#include "config/config_document.h"
#include "foundation/archive.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ConfigDocument* doc = new ConfigDocument();  // the catalogue is built once
  FuzzMessages messages;
  doc->m_Image.fill(0x5A);
  doc->m_nCommPort = 3;
  doc->m_dwAddress = 7;
  const auto before = doc->m_Image;
  try {
    Archive ar({data, size});
    doc->Serialize(ar);
  } catch (const ArchiveException&) {
    FUZZ_CHECK(doc->m_Image == before);
    FUZZ_CHECK(doc->m_nCommPort == 3 && doc->m_dwAddress == 7);
    return 0;
  }
  for (std::size_t i = 0; i < doc->RecordCount(); ++i) (void)doc->FormatValue(doc->Record(i));

  Archive first;
  doc->Serialize(first);
  ConfigDocument* again = doc;  // load the saved bytes back into the same document
  Archive in(first.Buffer());
  again->Serialize(in);
  Archive second;
  again->Serialize(second);
  FUZZ_CHECK(first.Buffer() == second.Buffer());
  return 0;
}
