// Writes a configuration data file with every record holding a value, for the start-up
// benchmark's "after opening a full data file". Usage: make_full_data_file <path> <COM number>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/full_document.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <path> <COM number>\n", argv[0]);
    return 2;
  }
  ConfigDocument doc;
  FillEveryRecord(doc);
  doc.m_nCommPort = std::atoi(argv[2]);
  doc.m_dwAddress = 1;
  std::string error;
  if (!doc.SaveDataFile(argv[1], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
