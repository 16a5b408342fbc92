// Dump and Read of the language image against a real FTP server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "foundation/profile.h"
#include "link/event_loop_wait.h"
#include "link/link_wait.h"
#include "link/designer_transfer.h"
#include "support/bytes.h"
#include "support/ftp_server.h"
#include "support/one_device_host.h"
#include "support/scoped_profile.h"
#include "support/scripted_messages.h"
#include "support/scripted_transfer_host.h"
#include "support/simulated_controller.h"
#include "support/temp_dir.h"
#include "translation/trans_view.h"
#include "translation/translation_document.h"
#include "widgets/doc_frame.h"
#include "widgets/doc_template.h"
#include "support/doc_frames.h"

namespace {

using Texts = std::vector<std::string>;

// Shown when the controller's revision differs from the program's, or when no revision is found.
constexpr char kRevisionMismatch[] = "Translation read/dump requires Tolvane and Corrant.net be the same type/revision.";

// "Test" in 30 bytes, set 0, "ABC" and 1802 empty texts, the end byte, then the CRC-32
// of those 1839 bytes (zlib.crc32: 0x63D64CF4).
std::vector<uint8_t> TestImage() {
  // The same bytes as the image test's one-text image. resize(32) zeros both the name padding and
  // set 0.
  std::vector<uint8_t> image = Bytes({'T', 'e', 's', 't'});
  image.resize(32, 0);
  for (uint8_t b : Bytes({'A', 'B', 'C', 0})) image.push_back(b);
  image.resize(image.size() + 1802 + 1, 0);
  for (uint8_t b : Bytes({0x63, 0xD6, 0x4C, 0xF4})) image.push_back(b);
  return image;
}

// "Bulgarian", set 3 (code page 1250), text 0 "Áá" (C1 E1), the rest empty; the CRC-32 of
// the first 1838 bytes is 0x4CC320DA.
std::vector<uint8_t> CentralEuropeImage() {
  // Pads the name to 30 bytes, then writes set 3 high byte first, the two text bytes and their
  // NUL.
  std::vector<uint8_t> image = Bytes({'B', 'u', 'l', 'g', 'a', 'r', 'i', 'a', 'n'});
  image.resize(30, 0);
  for (uint8_t b : Bytes({0x00, 0x03, 0xC1, 0xE1, 0x00})) image.push_back(b);
  image.resize(image.size() + 1802 + 1, 0);
  for (uint8_t b : Bytes({0x4C, 0xC3, 0x20, 0xDA})) image.push_back(b);
  return image;
}

// Builds its own translation template with CTransView frames. It runs a loopback FTP server and
// records every message. A scripted host answers the controller choice, the revision and the
// access code.
class TranslationTransfer : public ::testing::Test {
 protected:
  TranslationTransfer()
      : translations_(9, "\nLang\nCorrant.net Translation File\nCorrant.net Translation File (*.LGT)\n.LGT\n",
                      [] { return std::make_unique<CTranslation>(); },
                      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* {
                        auto* frame = new CDocFrame(t, d);
                        frame->SetClientFactory([](CDocFrame&) -> QWidget* { return new CTransView; });
                        return frame;
                      }) {}
  // Flushes deferred deletions, so frames closed with deleteLater are destroyed while the template
  // still exists.
  ~TranslationTransfer() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void SetUp() override {
    ASSERT_TRUE(ftp->Running()) << ftp->Error();
    // The default revision of 0.24 passes the dump's revision check unless a test replaces it.
    host.choice.device_revision = [] { return 0.24f; };
    // An empty path opens a new document.
    doc = static_cast<CTranslation*>(translations_.OpenDocumentFile(std::string()));
    ASSERT_NE(doc, nullptr);
    frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
  }
  // Fails the test if the command is disabled after the refresh, instead of silently doing
  // nothing.
  void Command(int id) {
    frame->UpdateCommands();
    ASSERT_TRUE(frame->Action(id)->isEnabled());
    frame->Action(id)->trigger();
  }
  // The documents that reads made, in the order they were opened.
  std::vector<CTranslation*> ReadDocuments() {
    // Flushes deferred deletions first, so a document closed with deleteLater is gone before the
    // list is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<CTranslation*> out;
    // Every document other than the fixture's own came from a read.
    for (Document* d : translations_.Documents())
      if (d != doc) out.push_back(static_cast<CTranslation*>(d));
    return out;
  }

  // Held in a unique_ptr so a test can replace the server with other options.
  std::unique_ptr<FtpServer> ftp = std::make_unique<FtpServer>();
  ScriptedMessages messages;
  ScriptedTransferHost host{"4321"};
  OneDeviceHost frames;
  CPowerDocTemplate translations_;
  CTranslation* doc = nullptr;
  CDocFrame* frame = nullptr;
};

// A dump must store the exact image as CONFIG/LANGUAGE.CFG, ask the access code once and show one
// completion message. It must leave no local image and keep the document unmodified.
TEST_F(TranslationTransfer, DumpSendsTheImage) {
  doc->m_strName = "Test";
  doc->m_texts[0] = "ABC";
  Command(cmd::kDumpAll);
  // Waits for the background transfer to finish before checking the server.
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp->Get("CONFIG/LANGUAGE.CFG"), TestImage());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Translation transfer to Corrant.net complete.");
  EXPECT_EQ(messages.shown()[0].caption, "Tolvane");
  EXPECT_EQ(host.access_code_asked, 1);
  EXPECT_EQ(frame->statusBar()->currentMessage(), "translation file transfer status: Finished");
  EXPECT_TRUE(std::filesystem::is_empty(host.images.path()));  // no local image left behind
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(TranslationTransfer, DumpDialogNamesTheControllersFile) {
  // The server holds the upload, so that the dialog stays until the user cancels it.
  ftp = nullptr;
  ftp = std::make_unique<FtpServer>(FtpServerOptions{.store = FtpServerOptions::Store::kStall});
  ASSERT_TRUE(ftp->Running()) << ftp->Error();
  doc->m_texts[0] = "ABC";
  Command(cmd::kDumpAll);
  const QString title = TransferTitleThenEscape();
  // The dialog title ends with the percentage and the controller's file name.
  EXPECT_TRUE(title.endsWith(QStringLiteral("% Sending LANGUAGE.CFG"))) << title.toStdString();
  EXPECT_EQ(CDesignerTransfer::Running(), 0);
  // The store had begun: the cancel says what it may have left.
  EXPECT_EQ(messages.texts(), Texts{"The controller's file \"CONFIG/LANGUAGE.CFG\" may now be incomplete. A new dump will replace it."});
}

TEST_F(TranslationTransfer, DumpRefusals) {
  // Nothing to send: the controller is not even chosen.
  Command(cmd::kDumpAll);
  // With every text empty the dump is refused before any controller is chosen.
  EXPECT_EQ(messages.texts(), Texts{"No entries defined... nothing to download"});
  EXPECT_EQ(host.controller_asked, 0);

  // Another revision, or none found: refused before the access code.
  doc->m_texts[1802] = "x";
  // Another revision, −1 and a missing callback each give the same refusal.
  for (auto revision : std::vector<std::function<float()>>{[] { return 0.23f; }, [] { return -1.0f; }, nullptr}) {
    messages.Clear();
    host.choice.device_revision = revision;
    Command(cmd::kDumpAll);
    EXPECT_EQ(messages.texts(), Texts{kRevisionMismatch});
  }
  // A command has the link of the configuration document: the busy link is named, and
  // the revision is not asked.
  messages.Clear();
  bool revisionAsked = false;
  // Records whether the revision was asked, because the busy check must come first.
  host.choice.device_revision = [&] {
    revisionAsked = true;
    return -1.0f;
  };
  host.choice.link_busy = [] { return true; };
  Command(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), Texts{"Corrant.net is busy with another command"});
  EXPECT_FALSE(revisionAsked);
  // The busy link is cleared so the later cases can reach the link check.
  host.choice.link_busy = nullptr;
  EXPECT_EQ(host.access_code_asked, 0);

  // A serial link cannot carry files.
  messages.Clear();
  // 0.2405 passes the revision check, so this refusal comes from the link type.
  host.choice.device_revision = [] { return 0.2405f; };
  host.choice.result = ControllerChoice::Result::kNotNetwork;
  Command(cmd::kDumpAll);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Either an Ethernet or a SLIP connection is required for this function");
  EXPECT_EQ(messages.shown()[0].caption, "Cannot perform requested operation");

  // The access code cancelled.
  messages.Clear();
  host.choice.result = ControllerChoice::Result::kChosen;
  host.cancel_access_code = true;
  Command(cmd::kDumpAll);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(host.access_code_asked, 1);
  // Waits anyway, so any transfer that had started would show in the file check.
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_FALSE(ftp->Exists("CONFIG/LANGUAGE.CFG"));
}

// Texts 0 to 314 of 200 "x" and text 315 of 196 fill the controller's buffer to the byte
// with their 1803 NULs and the end byte: 63196 + 1803 + 1 = 65000.
void FillTheBuffer(CTranslation& doc) {
  // 315 × 200 + 196 = 63196 text bytes.
  doc.m_strName = "Big";
  for (std::size_t i = 0; i < 315; ++i) doc.m_texts[i] = std::string(200, 'x');
  doc.m_texts[315] = std::string(196, 'x');
}

TEST_F(TranslationTransfer, TextsBeyondTheControllersBufferAreNeverSent) {
  FillTheBuffer(*doc);
  // One more byte gives 65001.
  doc->m_texts[1802] = "y";  // one byte too many
  Command(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), Texts{"The translated texts with their end bytes take 65001 bytes, more than the 65000 "
                                    "bytes the controller can read: nothing was sent. Shorten some texts."});
  // The refusal comes before the controller choice, the access code, any transfer and any local
  // image.
  EXPECT_EQ(host.controller_asked, 0);
  EXPECT_EQ(host.access_code_asked, 0);
  EXPECT_EQ(CDesignerTransfer::Running(), 0);
  EXPECT_FALSE(ftp->Exists("CONFIG/LANGUAGE.CFG"));
  EXPECT_TRUE(std::filesystem::is_empty(host.images.path()));

  // Exactly full: sent whole. "Big" in 30 bytes, set 0, the texts, the end byte and the
  // CRC-32 of those 65032 bytes (zlib.crc32: 0x40695603).
  std::vector<uint8_t> expected = Bytes({'B', 'i', 'g'});
  expected.resize(32, 0);
  for (std::size_t i = 0; i < 316; ++i) {
    // Texts 0 to 315, each followed by its NUL.
    expected.insert(expected.end(), i < 315 ? 200 : 196, 'x');
    expected.push_back(0);
  }
  // The NULs of the 1487 remaining empty texts, then the end byte.
  expected.resize(expected.size() + 1803 - 316 + 1, 0);
  ASSERT_EQ(expected.size(), 32u + 65000);
  for (uint8_t b : Bytes({0x40, 0x69, 0x56, 0x03})) expected.push_back(b);
  messages.Clear();
  // Clearing the extra byte brings the buffer back to exactly 65000.
  doc->m_texts[1802].clear();
  bool image_left = true;
  // Samples the local image folder at the moment the message appears.
  messages.on_show = [&](const ShownMessage&) { image_left = !std::filesystem::is_empty(host.images.path()); };
  Command(cmd::kDumpAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), Texts{"Translation transfer to Corrant.net complete."});
  EXPECT_EQ(host.access_code_asked, 1);
  EXPECT_EQ(ftp->Get("CONFIG/LANGUAGE.CFG"), expected);
  EXPECT_FALSE(image_left);  // the local image went before the box showed
}

// A read that fails leaves no downloaded file behind while its message is open: the user
// may end the program from there.
TEST_F(TranslationTransfer, AFailedReadsFileIsGoneWhenItsMessageShows) {
  TempDir temporary;
  // Downloads go into this folder, and on_show lists whatever is still in it while the message is
  // open.
  ScopedTemporaryFolder tmpdir(temporary.path());
  std::vector<std::string> left;
  messages.on_show = [&](const ShownMessage&) {
    for (const auto& entry : std::filesystem::directory_iterator(temporary.path()))
      left.push_back(entry.path().filename().string());
  };
  struct Case {
    const char* why;
    std::vector<uint8_t> image;
    std::string message;
    std::string caption;
  };
  std::vector<uint8_t> damaged = TestImage();
  // Byte 33 is the 'B' of "ABC", since 'A' sits at byte 32.
  damaged[33] = 'X';
  const Case cases[] = {
      {"stopped at the size limit", std::vector<uint8_t>(65001, 'x'),
       "The image LANGUAGE.CFG on the controller is too large: it holds more than 65000 bytes, the most an image of "
       "its kind may hold",
       "Error retrieving translation"},
      {"refused by the reader", damaged, "CRC of returned translation does not match expected value.", "Tolvane"},
      {"missing", {}, "Unable to open remote file LANGUAGE.CFG", "Error retrieving translation"},
  };
  for (const Case& c : cases) {
    messages.Clear();
    left.clear();
    // An empty case removes the file, so the server reports it missing.
    if (c.image.empty())
      std::filesystem::remove(ftp->PathOf("CONFIG/LANGUAGE.CFG"));
    else
      ftp->Put("CONFIG/LANGUAGE.CFG", c.image);
    Command(cmd::kReadAll);
    ASSERT_TRUE(WaitForDesignerTransfers()) << c.why;
    ASSERT_EQ(messages.shown().size(), 1u) << c.why;
    EXPECT_EQ(messages.shown()[0].text, c.message) << c.why;
    EXPECT_EQ(messages.shown()[0].caption, c.caption) << c.why;
    EXPECT_TRUE(left.empty()) << c.why << ": " << ::testing::PrintToString(left);
    // No document from the failed read remains.
    EXPECT_TRUE(ReadDocuments().empty()) << c.why;
  }
}

// The dump asks the configuration document's controller for its revision, a wait in the
// event loop: the window closed meanwhile stays, says why, and the dump goes on. So it
// does while the image is sent.
TEST_F(TranslationTransfer, TheWindowStaysWhileTheDumpWaits) {
  // Drives a real link: a simulated controller over loopback TCP, with link waits spinning the
  // event loop.
  ScopedProfile profile;
  SimulatedController controller;
  controller.SetFirmwareChecksum(0xC2041A43);  // revision 0.24
  // The 400 ms late reply to "GP" holds the revision question open long enough for the timer to
  // act.
  controller.AddFaultFor("GP", SimulatedController::LateReply(std::chrono::milliseconds(400)));
  setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
  EventLoopWait wait;
  ScopedLinkWait during(&wait);
  CTolvaneDoc config;
  config.m_nCommPort = 0;
  config.m_dwAddress = 0x7F000001;
  config.OpenCommLink();
  // The revision comes from the configuration document, so the dump waits on the link.
  host.choice.device_revision = [&config] { return config.GetDeviceRevision(); };

  doc->m_strName = "Test";
  doc->m_texts[0] = "ABC";
  const std::string refused = BusyCloseText(doc->GetTitle());
  QPointer<CDocFrame> watched(frame);
  bool tried = false;
  QTimer user;
  // Every 5 ms the timer checks; once "GP" has been sent, it tries closing the window and the File
  // Close command, each once. Each close is refused with the busy message.
  QObject::connect(&user, &QTimer::timeout, [&] {
    const auto sent = controller.Commands();
    if (tried || std::find(sent.begin(), sent.end(), "GP") == sent.end()) return;
    tried = true;
    frame->close();
    frame->Action(cmd::kFileClose)->trigger();
  });
  user.start(5);
  Command(cmd::kDumpAll);
  user.stop();
  ASSERT_TRUE(tried);
  ASSERT_FALSE(watched.isNull());
  EXPECT_EQ(host.access_code_asked, 1);
  ASSERT_EQ(CDesignerTransfer::Running(), 1);
  // A third close attempt during the send gives the third refusal.
  frame->close();  // while the image is sent
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_FALSE(watched.isNull());
  EXPECT_EQ(ftp->Get("CONFIG/LANGUAGE.CFG"), TestImage());
  EXPECT_EQ(messages.texts(), (Texts{refused, refused, refused, "Translation transfer to Corrant.net complete."}));

  // Once the dump has ended the window closes.
  frame->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
  // The document went with its frame, so it is not used again.
  doc = nullptr;
  // The protocol is deleted before the controller stops, and the port variable is removed last.
  config.DeleteProtocol();
  controller.Stop();
  unsetenv("TOLVANE_CONTROLLER_PORT");
}

// A read must open a new, modified document holding the image's name, set and texts. Its view uses
// the font for set 3, and the fixture's own document stays untouched.
TEST_F(TranslationTransfer, ReadShowsTheTextsInANewModifiedDocument) {
  ftp->Put("CONFIG/LANGUAGE.CFG", CentralEuropeImage());
  // Revision 0.17 would fail a dump, but a read still goes on.
  host.choice.device_revision = [] { return 0.17f; };  // a read makes no revision test
  Command(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
  const std::vector<CTranslation*> read = ReadDocuments();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->m_strName, "Bulgarian");
  EXPECT_EQ(read[0]->m_nCharSet, 3);
  EXPECT_EQ(read[0]->m_texts[0], "\xC1\xE1");
  EXPECT_EQ(read[0]->m_texts.size(), 1804u);
  EXPECT_TRUE(read[0]->IsModified());
  CDocFrame* shown = FrameOf(read[0]);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  auto* view = static_cast<CTransView*>(shown->centralWidget());
  // The view decodes the two code page 1250 bytes into these characters.
  EXPECT_EQ(view->topLevelItem(0)->text(1), QString::fromUtf8("Áá"));
  EXPECT_EQ(view->ListFontFace(), "KTV 1250 Bold (Central Europe)");
  EXPECT_EQ(doc->m_strName, "New Translation");  // the reading document is untouched
  EXPECT_EQ(doc->m_texts[0], "");
}

TEST_F(TranslationTransfer, TwoReadsFillADocumentEach) {
  ftp->Put("CONFIG/LANGUAGE.CFG", TestImage());
  Command(cmd::kReadAll);
  // The second read starts before the first has finished, and each must still fill its own
  // document.
  Command(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty()) << ::testing::PrintToString(messages.texts());
  const std::vector<CTranslation*> read = ReadDocuments();
  ASSERT_EQ(read.size(), 2u);
  for (CTranslation* d : read) {
    EXPECT_EQ(d->m_strName, "Test");
    EXPECT_EQ(d->m_texts[0], "ABC");
    EXPECT_TRUE(FrameOf(d)->isVisible());
    EXPECT_EQ(static_cast<CTransView*>(FrameOf(d)->centralWidget())->topLevelItem(0)->text(1), "ABC");
  }
}

// Each damaged image shows one message with its caption, and the document made for the read is
// closed.
TEST_F(TranslationTransfer, DamagedOrMissingImageClosesTheNewDocument) {
  const std::vector<uint8_t> good = TestImage();
  std::vector<uint8_t> changed = good;
  changed[33] = 'X';  // "AXC"
  struct Case {
    std::vector<uint8_t> image;
    std::string message;
  } cases[] = {
      {std::vector<uint8_t>(good.begin(), good.end() - 4),
       "Error processing returned translation... data appears corrupt (3)"},
      {std::vector<uint8_t>(good.begin(), good.end() - 5),
       "Error processing returned translation... data appears corrupt (2)"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 100),
       "Error processing returned translation... data appears corrupt (1)"},
      {changed, "CRC of returned translation does not match expected value."},
  };
  for (const Case& c : cases) {
    messages.Clear();
    ftp->Put("CONFIG/LANGUAGE.CFG", c.image);
    Command(cmd::kReadAll);
    ASSERT_TRUE(WaitForDesignerTransfers());
    ASSERT_EQ(messages.shown().size(), 1u) << c.message;
    EXPECT_EQ(messages.shown()[0].text, c.message);
    EXPECT_EQ(messages.shown()[0].caption, "Tolvane");
    EXPECT_TRUE(ReadDocuments().empty()) << c.message;
  }

  // No image on the controller: the transfer's own text.
  messages.Clear();
  // A missing file gives the transfer's own caption instead of the reader's.
  std::filesystem::remove(ftp->PathOf("CONFIG/LANGUAGE.CFG"));
  Command(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].caption, "Error retrieving translation");
  EXPECT_TRUE(ReadDocuments().empty());
}

// A cancelled access code or no controller chosen leaves no document, no message and no running
// transfer.
TEST_F(TranslationTransfer, AReadThatDoesNotStartLeavesNoDocument) {
  host.cancel_access_code = true;
  Command(cmd::kReadAll);
  EXPECT_TRUE(ReadDocuments().empty());
  host.cancel_access_code = false;
  host.choice.result = ControllerChoice::Result::kNone;
  Command(cmd::kReadAll);
  EXPECT_TRUE(ReadDocuments().empty());
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(CDesignerTransfer::Running(), 0);
}

}  // namespace
