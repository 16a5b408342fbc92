// Dump and Read of the card database against a real FTP server on loopback.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "carddb/card_data_image.h"
#include "carddb/database_doc.h"
#include "foundation/commands.h"
#include "link/designer_transfer.h"
#include "link/progress_dlg.h"
#include "support/bytes.h"
#include "support/ftp_server.h"
#include "support/scripted_messages.h"
#include "support/scripted_transfer_host.h"
#include "tests/carddb/card_gui_support.h"
#include "support/doc_frames.h"

namespace {

using Records = std::vector<std::string>;

// "AB,,,,0001", its zero byte, the end marker and the CRC-32 of those 12 bytes.
const std::vector<uint8_t> kOneCardImage =
    Bytes({'A', 'B', ',', ',', ',', ',', '0', '0', '0', '1', 0, 0, 0xB9, 0x8E, 0xE3, 0xEB});

class CardTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ftp->Running()) << ftp->Error();
    ASSERT_NE(window.Open(), nullptr);
  }
  void Command(int id) {
    window.frame->UpdateCommands();
    window.frame->Action(id)->trigger();
  }
  // The read's new document, once shown.
  CDatabase* ReadDocument() {
    for (Document* d : window.doc_template_.Documents())
      if (d != window.doc) return static_cast<CDatabase*>(d);
    return nullptr;
  }
  bool ImagesLeft() { return !std::filesystem::is_empty(host.images.path()); }
  // Once bytes flow, the user types each key into the focused widget: the running
  // transfer's progress dialog, which came to the front by itself.
  void TypeWhenFlowing(const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys) {
    auto* transfer = window.view->findChild<CDesignerTransfer*>();
    ASSERT_NE(transfer, nullptr);
    QPointer<CTransferThread> thread = transfer->Thread();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return thread && thread->ProgressDialog() &&
                 thread->ProgressDialog()->Status1()->text().contains("bytes transferred");
        },
        kTransferWaitMs));
    CProgressDlg* dialog = thread->ProgressDialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Its only control has the focus: a key that works on a focused button reaches it.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialog->CancelButton()));
    for (const auto& [key, modifiers] : keys) {
      ASSERT_TRUE(thread && thread->ProgressDialog()) << "the transfer ended before every key was typed";
      QWidget* focused = QApplication::focusWidget();
      QTest::keyClick(focused ? focused : dialog, key, modifiers);
    }
  }
  void CancelWhenFlowing() { TypeWhenFlowing({{Qt::Key_Escape, Qt::NoModifier}}); }

  std::unique_ptr<FtpServer> ftp = std::make_unique<FtpServer>();
  ScriptedMessages messages;
  ScriptedTransferHost host{"4321"};
  CardWindow window;
};

// A database of `count` cards of 64 characters: 1000 make an image of 65005 bytes.
void FillLarge(CardDatabase& db, int count = 1000) {
  for (int i = 0; i < count; ++i) {
    std::string r = std::to_string(1000 + i) + ",";
    r.resize(59, 'F');
    db.InsertCardRecord(r + ",0000");
  }
}

}  // namespace

TEST_F(CardTransfer, DumpSendsTheImageAndLeavesNoFileBehind) {
  window.doc->InsertCardRecord("AB,,,,0001");
  Command(cmd::kDumpAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp->Get("CONFIG/CARDDATA.CFG"), kOneCardImage);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Database transfer to Corrant.net complete.");
  EXPECT_EQ(messages.shown()[0].caption, "Tolvane");
  EXPECT_EQ(host.access_code_asked, 1);
  EXPECT_FALSE(ImagesLeft());
  EXPECT_EQ(window.frame->statusBar()->currentMessage(), "database file transfer status: Finished");
}

TEST_F(CardTransfer, DumpRefusalsContactNothing) {
  Command(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), Records{"No entries defined... nothing to download"});

  // A file may hold more than an image can: 1000 cards of 70 characters.
  messages.Clear();
  for (int i = 0; i < 1000; ++i) window.doc->InsertCardRecord(std::to_string(1000 + i) + std::string(66, ','));
  ASSERT_EQ(window.doc->ByteTotal(), 71000u);
  Command(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), Records{CardDatabaseTooBigMessage(71000)});
  EXPECT_EQ(host.controller_asked, 0);

  // A serial link cannot carry files.
  messages.Clear();
  window.doc->RemoveAllCardRecords();
  window.doc->InsertCardRecord("AB,,,,0001");
  host.choice.result = ControllerChoice::Result::kNotNetwork;
  Command(cmd::kDumpAll);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Either an Ethernet or a SLIP connection is required for this function");
  EXPECT_EQ(messages.shown()[0].caption, "Cannot perform requested operation");
  EXPECT_EQ(host.access_code_asked, 0);
  EXPECT_FALSE(ftp->Exists("CONFIG/CARDDATA.CFG"));
  EXPECT_FALSE(ImagesLeft());
}

// A cancel says nothing of its own; but once the image flows, the controller's file is
// being replaced, and the user is told what is left of it.
TEST_F(CardTransfer, CancelledDumpSaysOnlyWhatItLeftOnTheController) {
  ftp = nullptr;
  ftp = std::make_unique<FtpServer>(FtpServerOptions{.throttle_bytes_per_second = 10000});
  ASSERT_TRUE(ftp->Running()) << ftp->Error();
  FillLarge(*window.doc);
  Command(cmd::kDumpAll);
  CancelWhenFlowing();
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"The controller's file \"CONFIG/CARDDATA.CFG\" may now be "
                                                       "incomplete. A new dump will replace it."});
  EXPECT_FALSE(ImagesLeft());
}

TEST_F(CardTransfer, DumpDialogNamesTheControllersFile) {
  // The server holds the upload, so that the dialog stays until the user cancels it.
  ftp = nullptr;
  ftp = std::make_unique<FtpServer>(FtpServerOptions{.store = FtpServerOptions::Store::kStall});
  ASSERT_TRUE(ftp->Running()) << ftp->Error();
  window.doc->InsertCardRecord("AB,,,,0001");
  Command(cmd::kDumpAll);
  const QString title = TransferTitleThenEscape();
  EXPECT_TRUE(title.endsWith(QStringLiteral("% Sending CARDDATA.CFG"))) << title.toStdString();
  EXPECT_EQ(CDesignerTransfer::Running(), 0);
  // The store had begun: the cancel says what it may have left.
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"The controller's file \"CONFIG/CARDDATA.CFG\" may now be incomplete. A new dump will replace it."});
}

TEST_F(CardTransfer, ReadShowsTheCardsInANewModifiedDocument) {
  // Two cards out of order in the image: the document sorts them.
  ftp->Put("CONFIG/CARDDATA.CFG", Bytes({'B', '1', ',', ',', ',', ',', '0', '0', '0', '0', 0, 'A', '2', ',', ',', ',',
                                         ',', '0', '0', '0', '0', 0, 0, 0xD0, 0x67, 0xA6, 0x22}));
  Command(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
  CDatabase* read = ReadDocument();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Records(), (Records{"A2,,,,0000", "B1,,,,0000"}));
  EXPECT_EQ(read->ByteTotal(), 22u);
  EXPECT_TRUE(read->IsModified());
  CDocFrame* frame = FrameOf(read);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  auto* view = static_cast<CDatabaseView*>(frame->centralWidget());
  EXPECT_EQ(view->rowCount(), 3);
  EXPECT_EQ(view->CellText(0, 0), "A2");
  EXPECT_TRUE(window.doc->Records().empty());  // the reading document is untouched
}

TEST_F(CardTransfer, EmptyImageGivesAnEmptyDocument) {
  ftp->Put("CONFIG/CARDDATA.CFG", Bytes({0, 0xD2, 0x02, 0xEF, 0x8D}));
  Command(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty());
  CDatabase* read = ReadDocument();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetCount(), 0);
}

TEST_F(CardTransfer, DamagedOrMissingImageClosesTheNewDocument) {
  struct Case {
    std::vector<uint8_t> image;
    std::string message;
    std::string caption;
  } cases[] = {
      // The CRC of the one-card image with its last byte changed.
      {Bytes({'A', 'B', ',', ',', ',', ',', '0', '0', '0', '1', 0, 0, 0xB9, 0x8E, 0xE3, 0xEA}), kBadCardImageMessage,
       "Error retrieving database"},
      // Cut short: the CRC is missing.
      {Bytes({'A', 'B', ',', ',', ',', ',', '0', '0', '0', '1', 0, 0}), kBadCardImageMessage,
       "Error retrieving database"},
  };
  for (const Case& c : cases) {
    messages.Clear();
    ftp->Put("CONFIG/CARDDATA.CFG", c.image);
    Command(cmd::kReadAll);
    ASSERT_TRUE(WaitForDesignerTransfers());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, c.message);
    EXPECT_EQ(messages.shown()[0].caption, c.caption);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.doc_template_.Documents().size(), 1u);
  }

  // No image on the controller: the transfer's own text.
  messages.Clear();
  std::filesystem::remove(ftp->PathOf("CONFIG/CARDDATA.CFG"));
  Command(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].caption, "Error retrieving database");
  EXPECT_EQ(window.doc_template_.Documents().size(), 1u);
}

TEST_F(CardTransfer, CancelledReadEndsWithoutAMessage) {
  ftp = nullptr;
  ftp = std::make_unique<FtpServer>(FtpServerOptions{.throttle_bytes_per_second = 10000});
  ASSERT_TRUE(ftp->Running()) << ftp->Error();
  CardDatabase large;
  FillLarge(large);
  ftp->Put("CONFIG/CARDDATA.CFG", BuildCardDataImage(large));
  Command(cmd::kReadAll);
  CancelWhenFlowing();
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_EQ(window.doc_template_.Documents().size(), 1u);
}

TEST_F(CardTransfer, EnterInTheProgressDialogLeavesTheReadRunning) {
  ftp = nullptr;
  ftp = std::make_unique<FtpServer>(FtpServerOptions{.throttle_bytes_per_second = 4000});
  ASSERT_TRUE(ftp->Running()) << ftp->Error();
  // 200 cards: an image of 13,005 bytes, three seconds on the line.
  CardDatabase cards;
  FillLarge(cards, 200);
  const std::vector<uint8_t> image = BuildCardDataImage(cards);
  ASSERT_EQ(image.size(), 13005u);
  ftp->Put("CONFIG/CARDDATA.CFG", image);
  Command(cmd::kReadAll);
  TypeWhenFlowing({{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}});
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
  CDatabase* read = ReadDocument();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Records(), cards.Records());
}

TEST_F(CardTransfer, LargestImageTravelsBothWays) {
  FillLarge(*window.doc);
  Command(cmd::kDumpAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  const std::vector<uint8_t> sent = ftp->Get("CONFIG/CARDDATA.CFG");
  EXPECT_EQ(sent.size(), 65005u);
  EXPECT_EQ(sent, BuildCardDataImage(*window.doc));

  messages.Clear();
  Command(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty());
  CDatabase* read = ReadDocument();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Records(), window.doc->Records());
}

TEST_F(CardTransfer, DumpReportsAnImageFileThatCannotBeMade) {
  // A host whose image folder does not exist.
  struct NoFolderHost : ScriptedTransferHost {
    using ScriptedTransferHost::ScriptedTransferHost;
    std::string LocalImageFolder() const override { return images.path() + "/missing"; }
  } no_folder("4321");
  window.doc->InsertCardRecord("AB,,,,0001");
  Command(cmd::kDumpAll);
  EXPECT_EQ(CDesignerTransfer::Running(), 0);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Unable to create a temporary file for the image");
  EXPECT_EQ(messages.shown()[0].caption, "Error");
  EXPECT_FALSE(ftp->Exists("CONFIG/CARDDATA.CFG"));
}
