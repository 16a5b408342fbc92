// Dump and Read of reports and displays against a real FTP server on loopback.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "link/designer_transfer.h"
#include "report/report_image.h"
#include "support/catalogue_lookup.h"
#include "support/ftp_server.h"
#include "support/scripted_messages.h"
#include "support/scripted_transfer_host.h"
#include "support/temp_dir.h"
#include "tests/report/report_fixtures.h"
#include "tests/report/report_gui_support.h"

namespace {

class DesignerTransfers : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureLiterals();
    ASSERT_TRUE(ftp.Running()) << ftp.Error();
  }
  // Answers "Select Report Type" with the transaction (0) or prove (1) report.
  void AnswerReportType(int which) {
    WhenModal("185", [which](QDialog& d) {
      auto radios = d.findChildren<QRadioButton*>();
      QRadioButton* r = radios[static_cast<qsizetype>(which)];
      r->setFocus();
      QTest::keyClick(r, Qt::Key_Space);
      ClickButton(d, "OK");
    });
  }
  // The documents a read made beside the first.
  std::vector<CReport*> ReadDocuments(ReportWindow& w) {
    std::vector<CReport*> docs;
    for (Document* d : w.doc_template_.Documents())
      if (d != w.doc) docs.push_back(static_cast<CReport*>(d));
    return docs;
  }

  FtpServer ftp;
  ScriptedMessages messages;
  ScriptedTransferHost host{"4321"};
};

TEST_F(DesignerTransfers, ReportDumpSendsTheImageToItsPath) {
  ReportWindow w;
  ASSERT_NE(w.Open(), nullptr);
  w.doc->AddItem(new ReportItem(0, 0, "ABC"));
  AnswerReportType(0);
  w.Command(report_cmd::kDump);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp.Get("CONFIG/TRANSRPT.CFG"), kAbcReportImage);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Report transfer to Corrant.net complete."});
  EXPECT_EQ(w.doc->Items().size(), 1u);  // the form feed was the image's alone

  AnswerReportType(1);
  w.Command(report_cmd::kDump);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp.Get("CONFIG/PROVERPT.CFG"), kAbcReportImage);
}

TEST_F(DesignerTransfers, ReportReadBackEqualsTheOriginal) {
  const DataItemDef* gv = FindDefByName("Gross Volume (GV)", 16);
  CReport original;
  original.OnNewDocument();
  original.m_nColumns = 132;
  original.RecomputeGrid();
  original.AddItem(new ReportItem(0, 0, "Load ticket"));
  auto* value = new ReportItem();
  value->m_nType = kItemDataValue;
  value->m_nRegister = MakeDataItemId(*gv, 2);
  value->SetFormat("%10.1f");
  value->m_nLine = 3;
  value->m_nColumn = 40;
  value->m_nRestriction = 1;
  original.AddItem(value);
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(BuildReportImage(original, &image, &error));
  ftp.Put("CONFIG/PROVERPT.CFG", image);

  ReportWindow w;
  ASSERT_NE(w.Open(), nullptr);
  AnswerReportType(1);
  w.Command(report_cmd::kRead);
  ASSERT_TRUE(WaitForDesignerTransfers());
  ASSERT_EQ(ReadDocuments(w).size(), 1u);
  CReport* read = ReadDocuments(w)[0];
  EXPECT_TRUE(read->IsModified());
  EXPECT_EQ(read->m_nColumns, 132);
  EXPECT_EQ(read->m_nWidth, 132);
  EXPECT_EQ(read->m_bFormFeed, 1);
  ASSERT_EQ(read->Items().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const ReportItem& a = *original.Items()[i];
    const ReportItem& b = *read->Items()[i];
    EXPECT_EQ(b.m_nLine, a.m_nLine);
    EXPECT_EQ(b.m_nColumn, a.m_nColumn);
    EXPECT_EQ(b.m_nType, a.m_nType);
    EXPECT_EQ(b.m_nRegister, a.m_nRegister);
    EXPECT_EQ(b.Format(), a.Format());
    EXPECT_EQ(b.m_nRestriction, a.m_nRestriction);
  }
  EXPECT_EQ(read->Items()[0]->m_strText, "Load ticket");
  // Its frame shows, with the entries drawn.
  CReportView* view = nullptr;
  for (View* v : read->GetViews()) view = dynamic_cast<CReportView*>(v);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->window()->isVisible());
  EXPECT_EQ(view->ItemAt(view->ItemRect(*read->Items()[1]).center()), read->Items()[1]);
}

TEST_F(DesignerTransfers, TwoReadsFillTheirOwnDocuments) {
  ftp.Put("CONFIG/TRANSRPT.CFG", kAbcReportImage);
  ReportWindow w;
  ASSERT_NE(w.Open(), nullptr);
  AnswerReportType(0);
  w.Command(report_cmd::kRead);
  AnswerReportType(0);
  w.Command(report_cmd::kRead);
  ASSERT_TRUE(WaitForDesignerTransfers());
  const auto docs = ReadDocuments(w);
  ASSERT_EQ(docs.size(), 2u) << ::testing::PrintToString(messages.texts());
  for (CReport* d : docs) {
    ASSERT_EQ(d->Items().size(), 1u);
    EXPECT_EQ(d->Items()[0]->m_strText, "ABC");
  }
}

TEST_F(DesignerTransfers, ADamagedImageLeavesNoDocument) {
  std::vector<uint8_t> bad = kAbcReportImage;
  bad[120] ^= 1;
  // 250,000 entries with a good CRC: longer than the controller's buffer, so it fails the
  // same check.
  for (const std::vector<uint8_t>& image : {bad, ReportImageOfTexts(250000)}) {
    ftp.Put("CONFIG/TRANSRPT.CFG", image);
    ReportWindow w;
    ASSERT_NE(w.Open(), nullptr);
    AnswerReportType(0);
    w.Command(report_cmd::kRead);
    ASSERT_TRUE(WaitForDesignerTransfers());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"CRC of returned report does not match expected value."})
        << image.size();
    EXPECT_TRUE(ReadDocuments(w).empty());
    messages.Clear();
  }
}

TEST_F(DesignerTransfers, RefusalsContactNothing) {
  ReportWindow w;
  ASSERT_NE(w.Open(), nullptr);
  // A serial link cannot carry files.
  w.doc->AddItem(new ReportItem(0, 0, "ABC"));
  host.choice.result = ControllerChoice::Result::kNotNetwork;
  w.Command(report_cmd::kDump);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kNetworkLinkRequired});
  EXPECT_EQ(host.access_code_asked, 0);
  w.Command(report_cmd::kRead);
  EXPECT_EQ(messages.texts().size(), 2u);
  EXPECT_EQ(messages.texts().back(), kNetworkLinkRequired);
  EXPECT_TRUE(ReadDocuments(w).empty());

  // An entry whose data item is gone is named before anything is asked.
  host.choice.result = ControllerChoice::Result::kChosen;
  auto* lost = new ReportItem();
  lost->m_nType = kItemDataValue;
  lost->m_nRegister = 0x09FF0000;
  lost->m_nLine = 1;
  w.doc->AddItem(lost);
  const int asked = host.controller_asked;
  w.Command(report_cmd::kDump);
  EXPECT_NE(messages.texts().back().find("line 2, column 1"), std::string::npos) << messages.texts().back();
  EXPECT_EQ(host.controller_asked, asked);
  EXPECT_FALSE(ftp.Exists("CONFIG/TRANSRPT.CFG"));
}

TEST_F(DesignerTransfers, DisplayDumpAndRead) {
  ReportWindow w(true);
  ASSERT_NE(w.Open(), nullptr);
  w.Command(report_cmd::kDump);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"No Entries Defined. Nothing to download."});
  w.doc->AddItem(w.doc->NewTextItem(0, 0, "ABC").release());
  w.Command(report_cmd::kDump);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp.Get("CONFIG/USERDISP.CFG"), kAbcDisplayImage);
  EXPECT_EQ(messages.texts().back(), "Display transfer to Corrant.net complete.");

  w.Command(report_cmd::kRead);
  ASSERT_TRUE(WaitForDesignerTransfers());
  const auto docs = ReadDocuments(w);
  ASSERT_EQ(docs.size(), 1u);
  auto* display = dynamic_cast<CDisplay*>(docs[0]);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->Items().size(), 1u);
  EXPECT_EQ(display->DisplayItemAt(0)->m_strText, "ABC");
  EXPECT_EQ(display->DisplayItemAt(0)->m_nFont, kFontSystem);
  EXPECT_EQ(display->m_bFormFeed, 0);
}

// A read that cannot start (no temporary file for the image) says so and leaves no
// hidden document behind.
TEST_F(DesignerTransfers, AReadThatDoesNotStartLeavesNoDocument) {
  ftp.Put("CONFIG/TRANSRPT.CFG", kAbcReportImage);
  ReportWindow w;
  ASSERT_NE(w.Open(), nullptr);
  TempDir dir;
  const QByteArray tmpdir = qgetenv("TMPDIR");
  qputenv("TMPDIR", QByteArray::fromStdString(dir.File("missing")));
  AnswerReportType(0);
  w.Command(report_cmd::kRead);
  if (tmpdir.isNull()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", tmpdir);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Cannot create temporary file"});
  EXPECT_TRUE(ReadDocuments(w).empty());
  EXPECT_EQ(w.doc_template_.Documents().size(), 1u);
  EXPECT_EQ(CDesignerTransfer::Running(), 0);
}

}  // namespace
