// Dump and Read of reports and displays against a real FTP server on loopback.
#include <gtest/gtest.h>

#include <filesystem>

#include <QRadioButton>

#include "foundation/file_io.h"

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

// Data items of the hand-made files below: a description whose long name is longer than
// the file keeps, a value of the third of 4 instances with a reference to the one
// instance of another item, and an option text.
constexpr uint32_t kPulsesId = 0x04030000, kAdditiveId = 0x091C0003, kKFactorId = 0x040B0001,
                   kBatchStatusId = 0x060F0200;

// Files written outside the program are opened, saved, dumped, read back and dumped again
// with the same bytes at every step.
class HandMadeFiles : public DesignerTransfers {
 protected:
  void SetUp() override {
    DesignerTransfers::SetUp();
    ASSERT_STREQ(FindDataItemDef(kPulsesId)->long_name, "102 Pulse Out 1 Pulses/Amount");
    ASSERT_STREQ(FindDataItemDef(kAdditiveId)->long_name, "AC: Additive Communications");
    ASSERT_STREQ(FindDataItemDef(kKFactorId)->long_name, "301 K Factor");
    ASSERT_STREQ(FindDataItemDef(kBatchStatusId)->long_name, "Batch Status");
  }
  // Opens `file`, saves it, dumps it to `remote`, reads that back and dumps what was read;
  // `answer` answers any question a dump or read asks first.
  void RoundTrip(bool display, const std::vector<uint8_t>& file, const std::vector<uint8_t>& image,
                 const std::string& remote, const std::function<void()>& answer) {
    TempDir dir;
    const std::string path = dir.File(display ? "hand.DPT" : "hand.RPT");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;
    ReportWindow w(display);
    ASSERT_NE(w.Open(path), nullptr);
    ASSERT_TRUE(w.doc->OnSaveDocument(dir.File("saved"), &error)) << error;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(ReadWholeFile(dir.File("saved"), &saved, &error)) << error;
    EXPECT_EQ(saved, file);

    answer();
    w.Command(report_cmd::kDump);
    ASSERT_TRUE(WaitForDesignerTransfers());
    EXPECT_EQ(ftp.Get(remote), image);

    answer();
    w.Command(report_cmd::kRead);
    ASSERT_TRUE(WaitForDesignerTransfers());
    ASSERT_EQ(ReadDocuments(w).size(), 1u) << ::testing::PrintToString(messages.texts());
    CReport* read = ReadDocuments(w)[0];
    ASSERT_EQ(read->Items().size(), 3u);
    EXPECT_EQ(read->Items()[0]->m_strText, "102 Pulse Out 1 Pulses/Amount");
    EXPECT_EQ(read->Items()[1]->m_nRegister, kAdditiveId);
    EXPECT_EQ(read->Items()[1]->m_nReference, kKFactorId);
    std::filesystem::remove(ftp.PathOf(remote));
    CDocFrame* frame = FrameOf(read);
    ASSERT_NE(frame, nullptr);
    answer();
    frame->UpdateCommands();
    frame->Action(report_cmd::kDump)->trigger();
    ASSERT_TRUE(WaitForDesignerTransfers());
    EXPECT_EQ(ftp.Get(remote), image);
  }
};

TEST_F(HandMadeFiles, Report) {
  const std::vector<uint8_t> file =
      kReportHeader + I32(80) + I32(60) + I32(1) + I32(0) + I32(1) + Text("RT", 43) + Bytes({3, 0}) +
      Bytes({0xFF, 0xFF, 0, 0, 10, 0}) + Text("ReportItem", 10) +
      StoredEntry(0, 0, 1, kPulsesId, "%s", "102 Pulse Out 1 Pulses/") +  // 23 of the 29 characters
      Bytes({0x01, 0x80}) + StoredEntry(1, 0, 0, kAdditiveId, "%1u", "1", kKFactorId, 2) +
      Bytes({0x01, 0x80}) + StoredEntry(3, 5, 3, kBatchStatusId, "%s", "Batch Complete");
  const std::vector<uint8_t> image = Sealed(
      Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43) +
      Bytes({0, 1, 0, 1, 0, 3}) + Text("%s", 24) + Bytes({0, 0, 0xFF, 0xF8, 0, 0, 0, 0}) + Zeros(12) +
      Bytes({0, 2, 0, 1, 0, 3}) + Text("%1u", 24) +
      Bytes({0, 0, 0xFF, 0xFC, 0x09, 0x1C, 0, 2, 0x04, 0x0B, 0, 0, 0, 2}) + Zeros(6) +  // offsets from 0
      Bytes({0, 4, 0, 6, 0, 3}) + Text("%s", 24) + Bytes({0, 0, 0xFF, 0xF7, 0x06, 0x0F, 0x02, 0}) + Zeros(12) +
      TextRecord({0, 4, 0, 80, 0, 3}, 1) +  // the form feed
      Zeros(50) + Text("102 Pulse Out 1 Pulses/Amount", 30) + Bytes({0x0C, 0}) + Bytes({0}));
  RoundTrip(false, file, image, "CONFIG/TRANSRPT.CFG", [this] { AnswerReportType(0); });
}

TEST_F(HandMadeFiles, Display) {
  const std::vector<uint8_t> file =
      kDisplayHeader + I32(21) + I32(8) + I32(1) + I32(0) + I32(1) + Text("DT", 43) + Bytes({3, 0}) +
      Bytes({0xFF, 0xFF, 0, 0, 11, 0}) + Text("DisplayItem", 11) +
      StoredEntry(0, 0, 1, kPulsesId, "%s", "102 Pulse Out 1 Pulses/") + I32(2) + I32(48) +
      Bytes({0x01, 0x80}) + StoredEntry(2, 3, 0, kAdditiveId, "%1u", "1", kKFactorId, 2) + I32(1) + I32(3) +
      Bytes({0x01, 0x80}) + TextEntry(7, 20, "X") + I32(0) + I32(3);
  const std::vector<uint8_t> image = Sealed(
      Bytes({0, 1, 0, 0, 0, 8, 21}) + Zeros(43) +
      Bytes({0, 8, 0, 0, 2, 48}) + Text("%s", 24) + Bytes({0, 0, 0xFF, 0xF8, 0, 0, 0, 0}) + Zeros(12) +
      Bytes({0, 24, 0, 18, 0, 3}) + Text("%1u", 24) +                  // big digits at (2,3)
      Bytes({0, 0, 0xFF, 0xFC, 0x09, 0x1C, 0, 2, 0x04, 0x0B, 0, 0, 0, 2}) + Zeros(6) +
      TextRecord({0, 64, 0, 120, 1, 3}, 1) +                           // "X" at (7,20)
      Zeros(50) + Text("102 Pulse Out 1 Pulses/Amount", 30) + Text("X", 2) + Bytes({0}));
  RoundTrip(true, file, image, "CONFIG/USERDISP.CFG", [] {});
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
  // 250,000 entries with a good CRC: longer than the controller's buffer, so the copy
  // stops at its limit.
  const struct {
    std::vector<uint8_t> image;
    const char* message;
  } cases[] = {
      {bad, "CRC of returned report does not match expected value."},
      {ReportImageOfTexts(250000),
       "The image TRANSRPT.CFG on the controller is too large: it holds more than 65000 bytes, the most an image "
       "of its kind may hold"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t>& image = c.image;
    ftp.Put("CONFIG/TRANSRPT.CFG", image);
    ReportWindow w;
    ASSERT_NE(w.Open(), nullptr);
    AnswerReportType(0);
    w.Command(report_cmd::kRead);
    ASSERT_TRUE(WaitForDesignerTransfers());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message}) << image.size();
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

  // With form feed off, a last text holding a form feed would read back as the form feed.
  w.doc->RemoveItem(lost);
  delete lost;
  w.doc->m_bFormFeed = 0;
  w.doc->AddItem(new ReportItem(4, 0, "C\fD"));
  w.Command(report_cmd::kDump);
  EXPECT_EQ(messages.texts().back().rfind("The entry \"C\fD\" at line 5, column 1 is the last entry and holds a form "
                                          "feed", 0),
            0u)
      << messages.texts().back();
  EXPECT_EQ(host.controller_asked, asked);
  EXPECT_FALSE(ftp.Exists("CONFIG/TRANSRPT.CFG"));

  // The message names the entry with the letters its report's code page gives its bytes.
  struct Named {
    int char_set;
    const char* bytes;
    const char* shown;  // UTF-8
  } named[] = {{1, "\x8F\xE0\f", "\xD0\x9F\xD1\x80\f"}, {0, "\xFD\xA0\f", "\xC5\x99\xC3\xA1\f"}};
  int line = 5;  // each a line below the last
  for (const Named& n : named) {
    w.doc->m_nCharSet = n.char_set;
    w.doc->AddItem(new ReportItem(line, 0, n.bytes));
    w.Command(report_cmd::kDump);
    EXPECT_EQ(messages.texts().back().rfind(std::string("The entry \"") + n.shown + "\" at line " +
                                                std::to_string(++line) + ", column 1 is the last entry",
                                            0),
              0u)
        << messages.texts().back();
  }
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

// File > Save of an untitled document saves under `path`, as if it were typed into Save As.
class SaveAsPath {
 public:
  explicit SaveAsPath(std::string path) {
    SetSavePathChooser([path](Document&) { return path; });
  }
  ~SaveAsPath() { SetSavePathChooser(nullptr); }
};

// A read keeps each text whole, while the file keeps 23 characters of one: texts of 30
// and 24 characters are named at the save, which may be cancelled.
constexpr char kText30[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
constexpr char kText24[] = "\xFD" "bcdefghijklmnopqrstuvwx";  // 0xFD is U+0159 in code page 852
constexpr char kText23[] = "Twenty-three characters";
constexpr char kCut30[] = "ABCDEFGHIJKLMNOPQRSTUVW";
constexpr char kCut24[] = "\xFD" "bcdefghijklmnopqrstuvw";

// The end record, the texts and the closing zero byte of an image.
const std::vector<uint8_t> kLongTexts =
    Zeros(50) + Text(kText30, 31) + Text(kText24, 25) + Text(kText23, 24) + Bytes({0});
const std::vector<uint8_t> kShortText = Zeros(50) + Text(kText23, 24) + Bytes({0});

struct ReadAndSave {
  const char* name;
  bool display;
  const char* remote;
  std::vector<uint8_t> long_image;  // the three texts on lines 1 to 3, column 1
  // Its file: the first two texts cut. A text keeps its index in the image's texts where a
  // data item's id would be.
  std::vector<uint8_t> long_file;
  std::string message;
  std::vector<uint8_t> short_image;  // the 23-character text alone
  std::vector<uint8_t> short_file;
};

const ReadAndSave kReadAndSaveCases[] = {
    {"Report", false, "CONFIG/TRANSRPT.CFG",
     Sealed(Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43) +  // 60 lines of 80 columns
            TextRecord({0, 1, 0, 1, 0, 3}, 0) + TextRecord({0, 2, 0, 1, 0, 3}, 1) +
            TextRecord({0, 3, 0, 1, 0, 3}, 2) + kLongTexts),
     kReportHeader + I32(80) + I32(60) + I32(1) + I32(0) + I32(0) + Text("New Report", 43) + Bytes({3, 0}) +
         Bytes({0xFF, 0xFF, 0, 0, 10, 0}) + Text("ReportItem", 10) + TextEntry(0, 0, kCut30) +
         Bytes({0x01, 0x80}) + StoredEntry(1, 0, 2, 1, "%s", kCut24) + Bytes({0x01, 0x80}) +
         StoredEntry(2, 0, 2, 2, "%s", kText23),
     "The entries \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\" at line 1, column 1 and \"\xC5\x99"
     "bcdefghijklmnopqrstuvwx\" at line 2, column 1 have texts longer than the 23 characters a report file keeps: "
     "saving this report will keep them cut to 23 characters.\n\nSave anyway?",
     Sealed(Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43) + TextRecord({0, 1, 0, 1, 0, 3}, 0) + kShortText),
     kReportHeader + I32(80) + I32(60) + I32(1) + I32(0) + I32(0) + Text("New Report", 43) + Bytes({1, 0}) +
         Bytes({0xFF, 0xFF, 0, 0, 10, 0}) + Text("ReportItem", 10) + TextEntry(0, 0, kText23)},
    {"Display", true, "CONFIG/USERDISP.CFG",
     Sealed(Bytes({0, 1, 0, 0, 0, 8, 21}) + Zeros(43) +  // 8 lines of 21 columns; pixels, 6 x 8 font
            TextRecord({0, 8, 0, 0, 1, 3}, 0) + TextRecord({0, 16, 0, 0, 1, 3}, 1) +
            TextRecord({0, 24, 0, 0, 1, 3}, 2) + kLongTexts),
     kDisplayHeader + I32(21) + I32(8) + I32(1) + I32(0) + I32(0) + Text("New Display", 43) + Bytes({3, 0}) +
         Bytes({0xFF, 0xFF, 0, 0, 11, 0}) + Text("DisplayItem", 11) + TextEntry(0, 0, kCut30) + I32(0) + I32(3) +
         Bytes({0x01, 0x80}) + StoredEntry(1, 0, 2, 1, "%s", kCut24) + I32(0) + I32(3) + Bytes({0x01, 0x80}) +
         StoredEntry(2, 0, 2, 2, "%s", kText23) + I32(0) + I32(3),  // the 6 x 8 font is stored as 0
     "The entries \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\" at line 1, column 1 and \"\xC5\x99"
     "bcdefghijklmnopqrstuvwx\" at line 2, column 1 have texts longer than the 23 characters a display file keeps: "
     "saving this display will keep them cut to 23 characters.\n\nSave anyway?",
     Sealed(Bytes({0, 1, 0, 0, 0, 8, 21}) + Zeros(43) + TextRecord({0, 8, 0, 0, 1, 3}, 0) + kShortText),
     kDisplayHeader + I32(21) + I32(8) + I32(1) + I32(0) + I32(0) + Text("New Display", 43) + Bytes({1, 0}) +
         Bytes({0xFF, 0xFF, 0, 0, 11, 0}) + Text("DisplayItem", 11) + TextEntry(0, 0, kText23) + I32(0) + I32(3)},
};

void PrintTo(const ReadAndSave& c, std::ostream* os) { *os << c.name; }

class SaveOfARead : public DesignerTransfers, public ::testing::WithParamInterface<ReadAndSave> {
 protected:
  // Reads `image` from the controller into a new document, whose view then has the focus;
  // the boxes shown so far are forgotten.
  CReport* Read(const std::vector<uint8_t>& image) {
    const ReadAndSave& c = GetParam();
    ftp.Put(c.remote, image);
    if (w.Open() == nullptr) return nullptr;
    if (!c.display) AnswerReportType(0);
    w.Command(report_cmd::kRead);
    if (!WaitForDesignerTransfers() || ReadDocuments(w).size() != 1) return nullptr;
    CReport* read = ReadDocuments(w)[0];
    CDocFrame* frame = FrameOf(read);
    QApplication::setActiveWindow(frame);
    frame->centralWidget()->setFocus();
    messages.Clear();
    return read;
  }
  // Ctrl+S typed into the document's view.
  void TypeSave(CReport* doc) { QTest::keyClick(FrameOf(doc)->centralWidget(), Qt::Key_S, Qt::ControlModifier); }
  std::vector<uint8_t> FileBytes() {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, &bytes, &error)) << error;
    return bytes;
  }

  TempDir dir;
  const std::string path = dir.File("read");
  SaveAsPath save_as{path};
  ReportWindow w{GetParam().display};
};

TEST_P(SaveOfARead, NamesTheTextsTheFileCutsAndMayBeCancelled) {
  const ReadAndSave& c = GetParam();
  CReport* read = Read(c.long_image);
  ASSERT_NE(read, nullptr) << ::testing::PrintToString(messages.texts());

  messages.Answer(MsgResult::Cancel);
  TypeSave(read);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_TRUE(read->IsModified());
  EXPECT_EQ(read->GetPathName(), "");
  EXPECT_FALSE(std::filesystem::exists(path));

  messages.Clear();
  messages.Answer(MsgResult::Ok);
  TypeSave(read);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
  EXPECT_FALSE(read->IsModified());
  EXPECT_EQ(read->GetPathName(), path);
  EXPECT_EQ(FileBytes(), c.long_file);
  // The document keeps what it read: only the file holds the texts cut.
  EXPECT_EQ(read->Items()[0]->m_strText, kText30);
}

TEST_P(SaveOfARead, ATextOfTwentyThreeCharactersSavesWithoutAWord) {
  CReport* read = Read(GetParam().short_image);
  ASSERT_NE(read, nullptr) << ::testing::PrintToString(messages.texts());
  TypeSave(read);
  EXPECT_TRUE(messages.texts().empty()) << ::testing::PrintToString(messages.texts());
  EXPECT_FALSE(read->IsModified());
  EXPECT_EQ(FileBytes(), GetParam().short_file);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveOfARead, ::testing::ValuesIn(kReadAndSaveCases),
                         [](const ::testing::TestParamInfo<ReadAndSave>& info) { return info.param.name; });

}  // namespace
