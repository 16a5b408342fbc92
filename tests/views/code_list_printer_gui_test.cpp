#include "views/code_list_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <QFile>
#include <QPrinter>

#include "support/pdf_pages.h"
#include "support/pdf_text.h"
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

// A text code prints the letters its bytes stand for in the chosen code page; the
// heading keeps the file's name as it is.
TEST_F(CodeListPrinter, TextCodesPrintInTheChosenCodePage) {
  DBParam* code = nullptr;  // a folder's chain runs on into the next: the last folder that reaches it
  int slot = kFolderCount - 1;
  for (; slot >= 0 && code == nullptr; --slot) code = FindRecord(doc, "112 Flow Rate Descriptor", slot);
  ASSERT_NE(code, nullptr);
  doc.m_nSelectedFolder = slot + 1;
  printer.setPrintRange(QPrinter::Selection);
  struct Case {
    int char_set;
    const char* bytes;
    const char16_t* printed;
  } cases[] = {
      {0, "\x84\x94", u"\u00E4\u00F6"},            // 852: a umlaut, o umlaut
      {1, "\x80\x9F\xA6", u"\u0410\u042F\u0436"},  // 866: A, Ya, zhe
  };
  for (const Case& c : cases) {
    doc.SetValueFromText(*code, c.bytes);
    job.text_char_set = c.char_set;
    job.document_name = "/home/tech/Main Terminal.cr";
    const std::string pdf = dir.File("text" + std::to_string(c.char_set) + ".pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(PrintParameterList(printer, job));
    const QString text = PdfPageText(pdf, 1);
    const qsizetype at = text.indexOf(QStringLiteral("112 Flow Rate Descriptor"));
    ASSERT_GE(at, 0) << text.toStdString();
    const QString line = text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
    EXPECT_TRUE(line.contains(QString::fromUtf16(c.printed))) << line.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/home/tech/Main Terminal.cr - Printed")));
  }
}

// A page range chosen in the print dialog: only those pages come out.
TEST_F(CodeListPrinter, PageRangePrintsThosePagesOnly) {
  struct Case {
    int from, to;
    int pages;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{2, 4, 3}, Case{9, 99, -1}}) {
    const std::string pdf = dir.File("range" + std::to_string(c.from) + ".pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(c.from, c.to);
    ASSERT_TRUE(PrintParameterList(printer, job));
    if (c.pages > 0) {
      EXPECT_EQ(PdfPageCount(pdf), c.pages) << c.from << "-" << c.to;
    } else {
      // From page 9 on: what the whole list has past page 8.
      EXPECT_GE(PdfPageCount(pdf), 1);
      EXPECT_LE(PdfPageCount(pdf), 4);
    }
  }
}

}  // namespace
