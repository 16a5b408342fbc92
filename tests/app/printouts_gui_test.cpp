// The printout of every kind of document as the user prints it from its window: the
// heading names the document as the window title does, and a chosen page range is kept;
// a range past the last page makes no file.
#include <gtest/gtest.h>

#include <string>

#include <QFileInfo>
#include <QPrinter>
#include <QString>

#include "foundation/commands.h"
#include "widgets/doc_frame.h"
#include "widgets/print_commands.h"
#include "app_fixture.h"
#include "support/doc_frames.h"
#include "support/pdf_pages.h"
#include "support/pdf_text.h"

namespace {

using Printouts = AppFixture;

// "Stanice Žluť", as the file system spells it (UTF-8).
constexpr char kCzechName[] = "Stanice \xC5\xBDlu\xC5\xA5";

TEST_F(Printouts, EachHeadsItsFirstPageWithTheNameAsTheTitleShowsItAndKeepsToTheRange) {
  ASSERT_TRUE(Start());
  CDocFrame* first = FrameOf(app->m_pConfigTemplate->Documents().front());
  ASSERT_NE(first, nullptr);
  struct Kind {
    const char* name;
    int new_command;  // 0: a configuration data file opened
    const char* extension;
    bool one_page;  // as a new document prints
  };
  const Kind kinds[] = {{"code list", 0, ".cr", false},
                        {"report", cmd::kFileNewReport, ".RPT", true},
                        {"display", cmd::kFileNewDisplay, ".DPT", true},
                        {"equation set", cmd::kFileNewEquationSet, ".EQT", true},
                        {"translation", cmd::kFileNewTranslation, ".LGT", false},
                        {"card list", cmd::kFileNewDatabase, ".DDT", true}};
  const QString name = QString::fromUtf8(kCzechName);
  ASSERT_EQ(name, QString::fromUtf16(u"Stanice \u017Dlu\u0165"));
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string file = kCzechName + std::string(kind.extension);
    Document* doc = nullptr;
    if (kind.new_command == 0) {
      doc = app->OpenDocumentFile(WriteConfigFile(file));
    } else {
      const auto before = app->GetOpenDocumentCount();
      ASSERT_TRUE(first->RouteCommand(kind.new_command));
      ASSERT_EQ(app->GetOpenDocumentCount(), before + 1);
      CDocFrame* opened = CDocFrame::AllFrames().back();
      doc = opened->GetActiveDocument();
      ASSERT_NE(doc, nullptr);
      ASSERT_TRUE(doc->DoSave(dir.File(file)));
    }
    ASSERT_NE(doc, nullptr);
    CDocFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    frame->UpdateFrameTitle();
    ASSERT_TRUE(frame->windowTitle().startsWith(name + QString::fromLatin1(kind.extension)))
        << frame->windowTitle().toStdString();

    const std::string whole = PrintToPdf(std::string(kind.name) + ".pdf");
    ApplicationPrinter().setPrintRange(QPrinter::AllPages);
    ASSERT_TRUE(frame->RouteCommand(cmd::kFilePrintDirect));
    const QString page1 = PdfPageText(whole, 1);
    EXPECT_TRUE(page1.contains(name + QString::fromLatin1(kind.extension))) << page1.left(300).toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral(" Printed ")) || page1.contains(QStringLiteral(", 20")))
        << page1.left(300).toStdString();

    // One page alone: the heading belongs to page 1 and is left out with it. A range past
    // the last page has nothing to print and says so, before the printer is opened: no
    // file is made.
    const int pages = PdfPageCount(whole);
    EXPECT_EQ(pages == 1, kind.one_page) << pages;
    for (int page : {2, pages, pages + 1}) {
      SCOPED_TRACE(page);
      const std::string alone = PrintToPdf(std::string(kind.name) + "-" + std::to_string(page) + ".pdf");
      ApplicationPrinter().setPrintRange(QPrinter::PageRange);
      ApplicationPrinter().setFromTo(page, page);
      messages.Clear();
      ASSERT_TRUE(frame->RouteCommand(cmd::kFilePrintDirect));
      if (page > pages) {
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Nothing was printed on the pages chosen: this printout has " +
                                                             std::to_string(pages) + (pages == 1 ? " page." : " pages.")});
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(alone)));
        continue;
      }
      EXPECT_TRUE(messages.shown().empty());
      EXPECT_EQ(PdfPageCount(alone), 1);
      EXPECT_EQ(PdfPageText(alone, 1).contains(name), page == 1);
    }
    messages.Clear();
    ApplicationPrinter().setPrintRange(QPrinter::AllPages);
    frame->close();
  }
  EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

}  // namespace
