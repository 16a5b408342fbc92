#include "views/code_list_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <QFile>
#include <QPrinter>

#include "support/temp_dir.h"
#include "views/views_test_support.h"

namespace {

// A document as if read from a controller: every code holds a value, levels 0 to 3.
void FillDocument(ConfigDocument& doc) {
  int n = 0;
  for (DBParam* p = doc.FirstRecord(); p != nullptr; p = p->m_pNext, ++n) {
    p->m_bValid = 1;
    const DataItemDef& def = *p->m_pDef;
    if (def.type == kTypeText)
      doc.SetValueFromText(*p, std::string(static_cast<std::size_t>(def.maximum > 3 ? 3 : def.maximum), 'A' + n % 26));
    else if (def.first_option != nullptr)
      doc.SetValueFromText(*p, std::to_string(n % (static_cast<int>(def.maximum) + 1)));
    else
      doc.SetValueFromText(*p, std::to_string(static_cast<int>(def.minimum) + n % 7));
    doc.SetSecurityLevel(*p, static_cast<uint8_t>(n % 4));
  }
}

int PdfPageCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

class CodeListPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureLiterals();
    FillDocument(doc);
    job.doc = &doc;
    job.document_name = "/home/tech/Main Terminal.cr";
    job.options.show_security_level = true;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
  }
  TempDir dir;
  ConfigDocument doc;
  CodeListPrintJob job;
  QPrinter printer{QPrinter::HighResolution};
};

TEST_F(CodeListPrinter, WholeListToPdf) {
  const std::string pdf = dir.File("codes.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(PrintParameterList(printer, job));
  const int pages = PdfPageCount(pdf);
  // 406 codes and 24 folders at about 60 lines a page.
  EXPECT_GE(pages, 9);
  EXPECT_LE(pages, 12);
  // Kept for a look at the pages: TOLVANE_CODE_LIST_PDF=<path> writes a copy there.
  if (const char* keep = std::getenv("TOLVANE_CODE_LIST_PDF")) {
    QFile::remove(QString::fromLocal8Bit(keep));
    QFile::copy(QString::fromStdString(pdf), QString::fromLocal8Bit(keep));
  }
}

TEST_F(CodeListPrinter, SelectionPrintsTheSelectedFolder) {
  const std::string pdf = dir.File("recipe.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPrintRange(QPrinter::Selection);
  doc.m_nSelectedFolder = 18;
  ASSERT_TRUE(PrintParameterList(printer, job));
  EXPECT_EQ(PdfPageCount(pdf), 1);
  EXPECT_EQ(doc.m_nSelectedFolder, 18);
}

}  // namespace
