// What a PDF file written by a test's printer holds, read without a PDF library.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadPdf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pages of the file: its "/Type /Page" objects (not the "/Type /Pages" tree).
inline int PdfPageCount(const std::string& path) {
  const std::string pdf = ReadPdf(path);
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}
