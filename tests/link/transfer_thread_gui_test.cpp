// The transfer threads and the designers' shared Dump and Read, against a real FTP
// server on loopback: queued signals on the GUI thread, Cancel in the progress dialog,
// the messages the user sees, and a view closed while its transfer runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include "link/designer_transfer.h"
#include "link/manual_reset_event.h"
#include "link/progress_dlg.h"
#include "link/transfer_thread.h"
#include "support/bytes.h"
#include "support/ftp_server.h"
#include "support/scripted_messages.h"
#include "support/scripted_transfer_host.h"
#include "support/temp_dir.h"

namespace {

// What a view hears from one transfer thread.
struct Heard {
  std::vector<std::string> words;
  bool done = false;
  bool succeeded = false;
  bool on_gui_thread = true;
  std::string text;
  int failed = -1;
};

// Wires a test's Heard to one thread's signals. Download's done signal carries no ok flag, so
// false is passed and download tests check failed rather than succeeded. The done handler copies
// the result text and m_bFailed before calling StopTransfer, because the first test expects
// StopTransfer to delete the thread object.
void Listen(CTransferThread* t, Heard* h) {
  QObject::connect(t, &CTransferThread::transferStatus, [h](CTransferThread*, const QString& w) {
    h->words.push_back(w.toStdString());
    // on_gui_thread starts true and is only ever ANDed, so a single status delivered off the GUI
    // thread leaves it false for the rest of the test.
    h->on_gui_thread = h->on_gui_thread && QThread::currentThread() == qApp->thread();
  });
  auto done = [h](CTransferThread* thread, bool ok) {
    h->done = true;
    h->succeeded = ok;
    h->text = thread->GetResultText();
    // Stored as int so that -1 can still mean the done signal never came.
    h->failed = thread->m_bFailed;
    thread->StopTransfer();
  };
  QObject::connect(t, &CTransferThread::uploadDone, done);
  QObject::connect(t, &CTransferThread::downloadDone, [done](CTransferThread* thread) { done(thread, false); });
}

// Counts the paint events a widget receives: what the screen shows of it.
class PaintCounter : public QObject {
 public:
  // The filter stays installed for the widget's lifetime. A test must keep the counter alive while
  // the widget can still receive events.
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // Returning false lets every event, paints included, still reach the widget, so counting does
    // not change what is drawn.
    return false;
  }
};

// Gives a thread the loopback server, the user and the paths. The default code is the one the
// first test's default-configured server must accept for its transfers to succeed.
void Fill(CTransferThread* t, const std::string& remote, const std::string& local, const std::string& code = "4321") {
  t->m_nTimeout = 3000;
  t->m_strServer = "127.0.0.1";
  t->m_strUser = "Tolvane";
  t->m_strPassword = code;
  t->m_strRemotePath = remote;
  t->m_strLocalPath = local;
  t->m_nAttempts = 3;
  t->m_nRetryDelay = 3;
}

// ASSERT_NE returns only from this helper. A failed open marks the test failed, but the caller
// goes on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The upload thread with dialog creation forced to fail. It is used to show that the done signal
// does not depend on a progress dialog existing.
class NoDialogUpload : public CUploadThread {
 protected:
  bool CreateProgressDialog() override { return false; }
};

// A designer view in its frame.
struct DesignerWindow {
  // setCentralWidget hands view to frame. Deleting the window therefore deletes the view too,
  // which the mid-transfer close test relies on.
  DesignerWindow() {
    view = new QWidget;
    frame.setCentralWidget(view);
    frame.show();
  }
  QMainWindow frame;
  QWidget* view;
};

// The designer's texts. The first is the label in "report file transfer status: ...". The second
// is the success box. The fourth and fifth are the captions for a failed dump and a failed read.
// The sixth is the read's label.
const DesignerTransferTexts kTexts{"report file",           "Report transfer to Corrant.net complete.", "",
                                   "Error Sending Report",  "Error Retrieving Report",                  "Reading Report..."};

}  // namespace

// A QPointer is used so the test can see the object vanish once StopTransfer has run.
TEST(TransferThread, SignalsArriveQueuedOnTheGuiThread) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/IN.CFG", PatternBytes(1025));
  TempDir local;

  Heard down;
  QPointer<CDownloadThread> d = new CDownloadThread;
  Fill(d, "CONFIG/IN.CFG", local.File("in"));
  Listen(d, &down);
  ASSERT_TRUE(d->Start());
  // The dialog exists and is visible as soon as Start returns, before any worker status arrives.
  ASSERT_NE(d->ProgressDialog(), nullptr);
  EXPECT_TRUE(d->ProgressDialog()->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return down.done; }, kTransferWaitMs));
  // Every status word is expected exactly once and in this order, each delivered queued on the GUI
  // thread.
  EXPECT_EQ(down.words, (std::vector<std::string>{"Initializing", "Connecting", "Downloading", "Finished"}));
  EXPECT_TRUE(down.on_gui_thread);
  EXPECT_EQ(down.failed, 0);
  EXPECT_EQ(down.text, "\"CONFIG/IN.CFG\" successfully downloaded.");
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull(); }, kTransferWaitMs)) << "StopTransfer deletes the thread object";

  Heard up;
  // 70000 bytes is larger than the 1025-byte download, so the upload moves the file in more than
  // one block.
  WriteBytes(local.File("out"), PatternBytes(70000));
  auto* u = new CUploadThread;
  Fill(u, "CONFIG/OUT.CFG", local.File("out"));
  Listen(u, &up);
  ASSERT_TRUE(u->Start());
  ASSERT_TRUE(QTest::qWaitFor([&] { return up.done; }, kTransferWaitMs));
  EXPECT_TRUE(up.succeeded);
  EXPECT_EQ(up.words, (std::vector<std::string>{"Initializing", "Connecting", "Uploading", "Finished"}));
  EXPECT_EQ(server.Get("CONFIG/OUT.CFG"), PatternBytes(70000));
}

// Covers the dialog being drawn, its Cancel button included, once its first-frame hold
// ends during a transfer, and a click on Cancel ending the transfer as cancelled. It does
// not cover the repaint when the hold ends: that mends a first drawing the window system
// dropped while the hold lasted, and the offscreen platform drops none (enabling updates
// asks for a drawing anyway), so this test passes with or without it.
TEST(TransferThread, CancelInTheProgressDialogFailsTheTransfer) {
  // At 10000 bytes per second the 70000-byte upload takes about seven seconds, which leaves time
  // to click Cancel while the status still reads Uploading.
  FtpServer server(FtpServerOptions{.throttle_bytes_per_second = 10000});
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir local;
  WriteBytes(local.File("out"), PatternBytes(70000));
  Heard up;
  auto* u = new CUploadThread;
  Fill(u, "CONFIG/OUT.CFG", local.File("out"));
  Listen(u, &up);
  ASSERT_TRUE(u->Start());
  // Installed right after Start, before the dialog's first drawing, so every paint of the Cancel
  // button is counted.
  PaintCounter cancel_paints(u->ProgressDialog()->CancelButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !up.words.empty() && up.words.back() == "Uploading"; }, kTransferWaitMs));
  // Drawn by now (its first drawing waits a frame), with the worker's texts and a Cancel
  // button on the screen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return u->ProgressDialog()->updatesEnabled(); }, kTransferWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return cancel_paints.paints > 0; }, kTransferWaitMs));
  EXPECT_FALSE(u->ProgressDialog()->Status1()->text().isEmpty());
  // The click goes through the dialog's own button rather than a call on the thread. The cancel
  // must travel from the GUI to the worker.
  QTest::mouseClick(u->ProgressDialog()->CancelButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return up.done; }, kTransferWaitMs));
  EXPECT_FALSE(up.succeeded);
  EXPECT_EQ(up.failed, 1);
  EXPECT_EQ(up.text, "\"CONFIG/OUT.CFG\" upload cancelled.");
}

TEST(TransferThread, DoneIsSentEvenWithoutAProgressDialog) {
  // No server is started and no local file is written, so this upload can only fail. The test
  // checks only that done still arrives with a failure and some text.
  TempDir local;
  Heard up;
  auto* u = new NoDialogUpload;
  Fill(u, "CONFIG/OUT.CFG", local.File("out"));
  Listen(u, &up);
  ASSERT_TRUE(u->Start());
  ASSERT_TRUE(QTest::qWaitFor([&] { return up.done; }, kTransferWaitMs));
  EXPECT_FALSE(up.succeeded);
  EXPECT_EQ(up.failed, 1);
  EXPECT_FALSE(up.text.empty());
}

TEST(DesignerTransfer, ChoosingTheControllerAndTheAccessCode) {
  ScriptedMessages messages;
  // The scripted host answers the controller choice and the access-code prompt. Here it answers
  // with the fixed code "4321".
  ScriptedTransferHost host("4321");
  DesignerWindow w;

  // The default scripted choice yields the loopback server and the host's code.
  std::optional<ControllerLogin> login = ChooseControllerLogin(w.view);
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->server, "127.0.0.1");
  EXPECT_EQ(login->access_code, "4321");

  // Only the not-network and no-document results show a box. kNone and kNoProtocol return nothing
  // silently, so the shown count must stay at 1 across the loop below.
  host.choice.result = ControllerChoice::Result::kNotNetwork;
  EXPECT_FALSE(ChooseControllerLogin(w.view).has_value());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Either an Ethernet or a SLIP connection is required for this function");
  EXPECT_EQ(messages.shown()[0].caption, "Cannot perform requested operation");
  EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Warning);

  // None chosen, or no link object: nothing is said.
  for (auto r : {ControllerChoice::Result::kNone, ControllerChoice::Result::kNoProtocol}) {
    host.choice.result = r;
    EXPECT_FALSE(ChooseControllerLogin(w.view).has_value());
  }
  EXPECT_EQ(messages.shown().size(), 1u);
  // No configuration document open: the user is told why nothing happens.
  host.choice.result = ControllerChoice::Result::kNoDocument;
  EXPECT_FALSE(ChooseControllerLogin(w.view).has_value());
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[1].text,
            "No configuration document is open. Open or create the configuration document of the Corrant.net "
            "controller first.");
  messages.Clear();

  // The designer's own step comes before the access code; refusing it asks nothing more.
  host.choice.result = ControllerChoice::Result::kChosen;
  // The designer's check runs before the access-code prompt. If it refuses, access_code_asked must
  // not move.
  int asked = host.access_code_asked;
  EXPECT_FALSE(ChooseControllerLogin(w.view, [](const ControllerLogin&) { return false; }).has_value());
  EXPECT_EQ(host.access_code_asked, asked);
  // Cancelling the access-code prompt also ends without a login and without any box.
  host.cancel_access_code = true;
  EXPECT_FALSE(ChooseControllerLogin(w.view).has_value());
  EXPECT_TRUE(messages.shown().empty());
}

TEST(DesignerTransfer, DumpUploadsTheImageAndSaysSo) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  ScriptedMessages messages;
  ScriptedTransferHost host(server.password());
  DesignerWindow w;
  std::vector<uint8_t> image = PatternBytes(211);
  std::vector<QString> statuses;
  int ended = -1;

  std::optional<ControllerLogin> login = ChooseControllerLogin(w.view);
  ASSERT_TRUE(login);
  // The callback stores ok as 0 or 1 into an int that starts at -1, so the test can tell "never
  // called" from "failed".
  CDesignerTransfer* t = CDesignerTransfer::StartUpload(w.view, *login, "TRANSRPT.CFG", image, kTexts,
                                                        [&](bool ok) { ended = ok; });
  ASSERT_NE(t, nullptr);
  // The expected size is taken from the image handed in: 211 bytes here.
  EXPECT_EQ(t->Thread()->m_nExpectedSize, 211u);
  // Connected after StartUpload returns. This still hears every status, because the statuses are
  // queued and only delivered while WaitForDesignerTransfers runs the event loop.
  QObject::connect(t, &CDesignerTransfer::statusChanged, [&](const QString& s) { statuses.push_back(s); });
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ended, 1);
  // The name is stored under CONFIG/ on the controller. The same bytes are also written to the
  // host's local images directory.
  EXPECT_EQ(server.Get("CONFIG/TRANSRPT.CFG"), image);
  EXPECT_EQ(ReadTextFile(host.images.File("TRANSRPT.CFG")), std::string(image.begin(), image.end()));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Report transfer to Corrant.net complete.");
  EXPECT_EQ(messages.shown()[0].caption, "Tolvane");
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), QStringLiteral("report file transfer status: Finished"));
  // The last status is also shown in the status bar of the frame holding the view.
  EXPECT_EQ(w.frame.statusBar()->currentMessage(), QStringLiteral("report file transfer status: Finished"));

  // A refused store is reported with the thread's text and the designer's caption.
  messages.Clear();
  FtpServer refusing(FtpServerOptions{.refuse_store = true});
  ASSERT_TRUE(refusing.Running()) << refusing.Error();
  // A second start while the first transfer is finished reuses the same login, and ended is
  // overwritten with the new result.
  ASSERT_NE(CDesignerTransfer::StartUpload(w.view, *login, "TRANSRPT.CFG", image, kTexts, [&](bool ok) { ended = ok; }),
            nullptr);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ended, 0);
  ASSERT_EQ(messages.shown().size(), 1u);
  // The refused store's text comes from the thread, while the caption is the designer's fourth
  // text.
  EXPECT_EQ(messages.shown()[0].text, "Unable to open remote file TRANSRPT.CFG");
  EXPECT_EQ(messages.shown()[0].caption, "Error Sending Report");
}

TEST(DesignerTransfer, ReadHandsOverOnlyAWholeDownload) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/TRANSRPT.CFG", PatternBytes(1024));
  ScriptedMessages messages;
  ScriptedTransferHost host(server.password());
  DesignerWindow w;
  std::optional<ControllerLogin> login = ChooseControllerLogin(w.view);
  ASSERT_TRUE(login);

  std::vector<uint8_t> got;
  int failed = 0;
  // StartDownload takes two callbacks: a parser that gets the whole file and returns whether it
  // accepted it, and a failure callback.
  CDesignerTransfer* t = CDesignerTransfer::StartDownload(
      w.view, *login, "TRANSRPT.CFG", kTexts,
      [&](const std::vector<uint8_t>& bytes) {
        got = bytes;
        return true;
      },
      [&] { ++failed; });
  ASSERT_NE(t, nullptr);
  // The local temporary file exists as soon as the download starts. It must be gone once the
  // transfer has ended.
  std::string temp = t->LocalPath();
  EXPECT_TRUE(std::filesystem::exists(temp));
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(got, PatternBytes(1024));
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(std::filesystem::exists(temp));

  // A missing image, and a parser that refuses what came: the new document goes.
  got.clear();
  // A file the server does not hold: the failure callback runs once and a box is shown with the
  // retrieving caption.
  ASSERT_NE(CDesignerTransfer::StartDownload(
                w.view, *login, "PROVERPT.CFG", kTexts, [&](const std::vector<uint8_t>&) { return true; },
                [&] { ++failed; }),
            nullptr);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(failed, 1);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "Unable to open remote file PROVERPT.CFG");
  EXPECT_EQ(messages.shown()[0].caption, "Error Retrieving Report");
  // The parser refusing the bytes also counts as a failure, taking failed from 1 to 2.
  ASSERT_NE(CDesignerTransfer::StartDownload(
                w.view, *login, "TRANSRPT.CFG", kTexts, [&](const std::vector<uint8_t>&) { return false; },
                [&] { ++failed; }),
            nullptr);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(failed, 2);
}

TEST(DesignerTransfer, CancelledReadIsNotParsed) {
  // At 10000 bytes per second, 70000 bytes take about seven seconds. The wait below looks for
  // "bytes transferred" to be sure Escape lands during the data phase.
  FtpServer server(FtpServerOptions{.throttle_bytes_per_second = 10000});
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/TRANSRPT.CFG", PatternBytes(70000));
  ScriptedMessages messages;
  ScriptedTransferHost host(server.password());
  DesignerWindow w;
  std::optional<ControllerLogin> login = ChooseControllerLogin(w.view);
  ASSERT_TRUE(login);
  bool parsed = false, failed = false;
  CDesignerTransfer* t = CDesignerTransfer::StartDownload(
      w.view, *login, "TRANSRPT.CFG", kTexts,
      [&](const std::vector<uint8_t>&) { return parsed = true; }, [&] { failed = true; });
  ASSERT_NE(t, nullptr);
  QPointer<CTransferThread> thread = t->Thread();
  ASSERT_TRUE(QTest::qWaitFor([&] { return thread && thread->ProgressDialog() &&
                                           thread->ProgressDialog()->Status1()->text().contains("bytes transferred"); },
                              10000));
  // Escape on the dialog acts as Cancel.
  QTest::keyClick(thread->ProgressDialog(), Qt::Key_Escape);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_FALSE(parsed);
  // A cancelled read never reaches the parser but does run the failure callback, and the thread's
  // cancel text is shown.
  EXPECT_TRUE(failed);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "\"CONFIG/TRANSRPT.CFG\" download cancelled.");
}

TEST(DesignerTransfer, ClosingTheViewMidTransferStopsIt) {
  FtpServer server(FtpServerOptions{.throttle_bytes_per_second = 10000});
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/TRANSRPT.CFG", PatternBytes(70000));
  ScriptedMessages messages;
  ScriptedTransferHost host(server.password());
  // Heap-allocated so it can be deleted while the transfer is still running.
  auto* w = new DesignerWindow;
  std::optional<ControllerLogin> login = ChooseControllerLogin(w->view);
  ASSERT_TRUE(login);
  bool called = false;
  CDesignerTransfer* t = CDesignerTransfer::StartDownload(
      w->view, *login, "TRANSRPT.CFG", kTexts, [&](const std::vector<uint8_t>&) { return called = true; },
      [&] { called = true; });
  ASSERT_NE(t, nullptr);
  std::string temp = t->LocalPath();
  QPointer<CTransferThread> thread = t->Thread();
  ASSERT_TRUE(QTest::qWaitFor([&] { return thread && thread->ProgressDialog() &&
                                           thread->ProgressDialog()->Status1()->text().contains("bytes transferred"); },
                              10000));
  QPointer<CProgressDlg> dialog = thread->ProgressDialog();
  // Deleting the frame deletes the view. The checks below expect that deletion alone to have ended
  // the transfer synchronously: nothing is running, the thread and dialog objects are gone, and
  // the temp file is removed.
  delete w;
  EXPECT_EQ(CDesignerTransfer::Running(), 0);
  EXPECT_TRUE(thread.isNull());
  EXPECT_TRUE(dialog.isNull());
  EXPECT_FALSE(std::filesystem::exists(temp));
  // Waits so that any queued worker signal would have had a chance to arrive. None may call back
  // or show a box.
  QTest::qWait(50);  // anything the worker queued is dropped with its receivers
  EXPECT_FALSE(called);
  EXPECT_TRUE(messages.shown().empty());
}

// No event loop runs in this test. A queued call can only run when StepTo processes events itself,
// so counting those calls counts StepTo's pumps.
TEST(ProgressDlg, StepsPumpEventsOncePerFrameAndAtTheEnd) {
  ManualResetEvent cancel;
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, &cancel));
  dlg.SetRange(100);
  QObject receiver;
  bool pending = false;
  int pumps = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3000; ++i) {
    // One notice waits at a time: each pump that runs finds it.
    if (!pending) {
      pending = true;
      QMetaObject::invokeMethod(&receiver, [&] {
        pending = false;
        ++pumps;
      }, Qt::QueuedConnection);
    }
    // i*100/3000 rises slowly: i=2999 gives 299900/3000 = 99 in integer division, so the bar ends
    // at 99 before the final step.
    dlg.StepTo(i * 100 / 3000);
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // 16 ms is taken as one frame. For a 100 ms loop, at most 100/16 + 2 = 8 pumps are allowed, the
  // 2 covering the first and a partial last frame.
  EXPECT_LE(pumps, ms / 16 + 2) << ms << " ms";
  EXPECT_EQ(dlg.Bar()->value(), 99);
  dlg.StepTo(100);  // the end is always shown, with what waits
  EXPECT_FALSE(pending);
  EXPECT_EQ(dlg.Bar()->value(), 100);
}

TEST(DesignerTransfer, DumpSucceedsOnlyWhenTheControllerKeptTheImage) {
  // This server accepts the store but keeps nothing. The dump must fail once the controller is
  // found not to hold the whole image.
  FtpServer server(FtpServerOptions{.store = FtpServerOptions::Store::kDiscard});
  ASSERT_TRUE(server.Running()) << server.Error();
  ScriptedMessages messages;
  ScriptedTransferHost host(server.password());
  DesignerWindow w;
  // A link that someone planted where the local image is written.
  TempDir other;
  WriteBytes(other.File("victim"), {'k', 'e', 'e', 'p'});
  // A symlink sits where the local image copy will be written, pointing at a file outside the
  // images directory.
  std::filesystem::create_symlink(other.File("victim"), host.images.File("TRANSRPT.CFG"));
  std::optional<ControllerLogin> login = ChooseControllerLogin(w.view);
  ASSERT_TRUE(login);
  int ended = -1;
  const std::vector<uint8_t> image = PatternBytes(211);
  ASSERT_NE(CDesignerTransfer::StartUpload(w.view, *login, "TRANSRPT.CFG", image, kTexts, [&](bool ok) { ended = ok; }),
            nullptr);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ended, 0);
  ASSERT_EQ(messages.shown().size(), 1u);
  // rfind with position 0 tests for a prefix. The server's 550 reply follows and is left
  // unchecked.
  EXPECT_EQ(messages.shown()[0].text.rfind("\"CONFIG/TRANSRPT.CFG\" upload failed: the controller did not store the "
                                           "whole image (550 ",
                                           0),
            0u)
      << messages.shown()[0].text;
  EXPECT_EQ(messages.shown()[0].caption, "Error Sending Report");
  // The link's target keeps its content, and the link is replaced by a plain file holding the
  // image.
  EXPECT_EQ(ReadTextFile(other.File("victim")), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(host.images.File("TRANSRPT.CFG")));
  EXPECT_EQ(ReadTextFile(host.images.File("TRANSRPT.CFG")), std::string(image.begin(), image.end()));
}

TEST(DesignerTransfer, ReadOfAnImageLargerThanAnyIsRefused) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  // 65001 bytes is one more than the 65000 the message names as the most an image may hold.
  server.Put("CONFIG/TRANSRPT.CFG", PatternBytes(65001));
  ScriptedMessages messages;
  ScriptedTransferHost host(server.password());
  DesignerWindow w;
  std::optional<ControllerLogin> login = ChooseControllerLogin(w.view);
  ASSERT_TRUE(login);
  bool parsed = false, failed = false;
  CDesignerTransfer* t = CDesignerTransfer::StartDownload(
      w.view, *login, "TRANSRPT.CFG", kTexts, [&](const std::vector<uint8_t>&) { return parsed = true; },
      [&] { failed = true; });
  ASSERT_NE(t, nullptr);
  // The part that came is removed before the box shows, not when it is closed.
  const std::string temp = t->LocalPath();
  bool temp_left = true;
  // Runs at the moment the box appears. It records whether the partial download was still on disk
  // then.
  messages.on_show = [&](const ShownMessage&) { temp_left = std::filesystem::exists(temp); };
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_FALSE(parsed);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(temp_left);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text,
            "The image TRANSRPT.CFG on the controller is too large: it holds more than 65000 bytes, the most an image "
            "of its kind may hold");
  EXPECT_EQ(messages.shown()[0].caption, "Error Retrieving Report");
}

TEST(TransferThread, TheDialogIsUpdatedAtMostOncePerFrame) {
  FtpServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  // 4 << 20 is 4 MiB, large enough that the download runs through very many blocks.
  server.Put("CONFIG/BIG.BIN", PatternBytes(4u << 20));
  TempDir local;
  Heard down;
  auto* d = new CDownloadThread;
  Fill(d, "CONFIG/BIG.BIN", local.File("big"));
  d->m_nExpectedSize = 0xFFFF;  // the percentage changes with nearly every block
  Listen(d, &down);
  QPointer<CProgressDlg> dialog;
  int title_changes = -1;
  // The title count is read when Finished is heard, while the dialog still exists.
  QObject::connect(d, &CTransferThread::transferStatus, [&](CTransferThread*, const QString& w) {
    if (w == QStringLiteral("Finished") && dialog) title_changes = dialog->TitleChanges();
  });
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(d->Start());
  dialog = d->ProgressDialog();
  ASSERT_TRUE(QTest::qWaitFor([&] { return down.done; }, kTransferWaitMs));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(down.failed, 0) << down.text;
  ASSERT_GE(title_changes, 0);
  // Same per-frame bound as the step test: one update per 16 ms, plus two.
  EXPECT_LE(title_changes, ms / 16 + 2) << ms << " ms";
}

namespace {

// How a dump that the user or the server stops ends, and what it tells the user.
struct StoppedDumpCase {
  const char* name;
  FtpServerOptions server;
  // When true, a cancel by the user adds no box of its own. A warning about a partial file or a
  // server failure still shows.
  bool quiet_cancel;        // a designer whose cancel ends without a word
  enum class Stop { kNone, kEscapeWhileLoggingIn, kEscapeWhileSending } stop;
  // "1111" is used with the delaying server below so the login hangs, giving Escape time to land
  // during "Connecting to".
  std::string access_code;  // "" : the server's
  // The boxes; "%s" stands for the transfer's own result text.
  std::vector<std::string> boxes;
  // When false, the server must still hold kPreviousImage byte for byte.
  bool partial_on_server;   // the server holds part of the image in place of its file
  // 70000 bytes at the throttled rate lasts about seven seconds.
  std::size_t image_size = 70000;
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const StoppedDumpCase& c, std::ostream* os) { *os << c.name; }

std::string PartialWarning(const std::string& remote) {
  return "The controller's file \"" + remote + "\" may now be incomplete. A new dump will replace it.";
}

// Put on the server before every case, so the test can tell whether the stopped dump replaced the
// old file.
const std::vector<uint8_t> kPreviousImage = PatternBytes(100);

class StoppedDump : public ::testing::TestWithParam<StoppedDumpCase> {};

}  // namespace

TEST_P(StoppedDump, SaysWhatItLeftOnTheController) {
  const StoppedDumpCase& c = GetParam();
  FtpServer server(c.server);
  ASSERT_TRUE(server.Running()) << server.Error();
  server.Put("CONFIG/CARDDATA.CFG", kPreviousImage);
  ScriptedMessages messages;
  // An empty access_code means the server's real password, so only the cases that name a code log
  // in with a wrong one.
  ScriptedTransferHost host(c.access_code.empty() ? server.password() : c.access_code);
  DesignerWindow w;
  std::optional<ControllerLogin> login = ChooseControllerLogin(w.view);
  ASSERT_TRUE(login);
  DesignerTransferTexts texts = kTexts;
  texts.quiet_cancel = c.quiet_cancel;
  const std::vector<uint8_t> image = PatternBytes(c.image_size);
  int ended = -1;
  CDesignerTransfer* t =
      CDesignerTransfer::StartUpload(w.view, *login, "CARDDATA.CFG", image, texts, [&](bool ok) { ended = ok; });
  ASSERT_NE(t, nullptr);
  QPointer<CTransferThread> thread = t->Thread();
  // Heard after the designer has taken the result, before the thread object goes.
  std::string result;
  // Connected after StartUpload, so it runs after the designer's own handler but while the thread
  // object still exists.
  QObject::connect(thread, &CTransferThread::uploadDone,
                   [&](CTransferThread* done, bool) { result = done->GetResultText(); });
  if (c.stop != StoppedDumpCase::Stop::kNone) {
    const QString shown = c.stop == StoppedDumpCase::Stop::kEscapeWhileSending ? QStringLiteral("bytes transferred")
                                                                               : QStringLiteral("Connecting to");
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread && thread->ProgressDialog() &&
                                             thread->ProgressDialog()->Status1()->text().contains(shown); },
                                kTransferWaitMs));
    CProgressDlg* dialog = thread->ProgressDialog();
    // Escape goes to whatever holds focus in the dialog, falling back to the dialog itself.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
  }
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ended, 0);
  std::vector<std::string> want = c.boxes;
  // Replaces the first "%s" in each expected box with the thread's result text captured above.
  for (std::string& box : want)
    if (std::size_t at = box.find("%s"); at != std::string::npos) box.replace(at, 2, result);
  // Guards the substitution: an empty result would let "%s" boxes match a box that lacks the
  // thread's text.
  EXPECT_FALSE(result.empty());
  EXPECT_EQ(messages.texts(), want);
  // Every box shown by a stopped dump, warnings included, carries the sending caption.
  for (const ShownMessage& m : messages.shown()) EXPECT_EQ(m.caption, "Error Sending Report");
  const std::vector<uint8_t> left = server.Get("CONFIG/CARDDATA.CFG");
  // The stopped cases that got data out leave a shorter file in place of the old one. The cases
  // stopped during login leave the old file alone.
  if (c.partial_on_server) {
    // The server replaced the file when the store began, with what it had read by the end.
    EXPECT_NE(left, kPreviousImage);
    EXPECT_LT(left.size(), image.size());
  } else {
    EXPECT_EQ(left, kPreviousImage);
  }
}

// Each case's name becomes the test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, StoppedDump,
    ::testing::Values(
        StoppedDumpCase{"EscapeWhileSending",
                        {.throttle_bytes_per_second = 10000},
                        false,
                        StoppedDumpCase::Stop::kEscapeWhileSending,
                        "",
                        {"\"CONFIG/CARDDATA.CFG\" upload cancelled.\n\n" + PartialWarning("CONFIG/CARDDATA.CFG")},
                        true},
        StoppedDumpCase{"QuietEscapeWhileSending",
                        {.throttle_bytes_per_second = 10000},
                        true,
                        StoppedDumpCase::Stop::kEscapeWhileSending,
                        "",
                        {PartialWarning("CONFIG/CARDDATA.CFG")},
                        true},
        StoppedDumpCase{"ServerBreaksOff",
                        {.store = FtpServerOptions::Store::kBreakOff, .store_break_after = 4096},
                        true,
                        StoppedDumpCase::Stop::kNone,
                        "",
                        {"%s\n\n" + PartialWarning("CONFIG/CARDDATA.CFG")},
                        true,
                        // More than the system buffers: the server breaks off while it is sent.
                        8u << 20},
        // Nothing has gone out while the login waits: no more is said than the cancel.
        StoppedDumpCase{"EscapeWhileLoggingIn",
                        {.auth_failed_delay_ms = 60000},
                        false,
                        StoppedDumpCase::Stop::kEscapeWhileLoggingIn,
                        "1111",
                        {"\"CONFIG/CARDDATA.CFG\" upload cancelled."},
                        false},
        StoppedDumpCase{"QuietEscapeWhileLoggingIn",
                        {.auth_failed_delay_ms = 60000},
                        true,
                        StoppedDumpCase::Stop::kEscapeWhileLoggingIn,
                        "1111",
                        {},
                        false}),
    [](const ::testing::TestParamInfo<StoppedDumpCase>& info) { return std::string(info.param.name); });
