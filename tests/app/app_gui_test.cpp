// Start-up, the shell's commands, the device chooser, the options command and the hand-off
// of a second start (the real program, started as a second process).
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QProcess>
#include <QScreen>
#include <QImage>
#include <QStatusBar>
#include <QTimer>

#include "app/app_options_dlg.h"
#include "foundation/commands.h"
#include "widgets/doc_template.h"
#include "foundation/profile.h"
#include "platform/internet_session.h"
#include "platform/local_socket.h"
#include "app/main_frame.h"
#include "app/single_instance.h"
#include "widgets/main_window.h"
#include "widgets/progress_wnd.h"
#include "config/tolvane_doc.h"
#include "views/directory_tree_view.h"
#include "views/param_list_view.h"
#include "app_fixture.h"
#include "second_start.h"
#include "link/link_timeouts.h"
#include "support/pseudo_terminal.h"
#include "support/short_timeouts.h"
#include "support/doc_frames.h"
#include "support/pdf_pages.h"

namespace {

std::vector<Document*> ConfigDocs(CTolvaneApp& app) { return app.m_pConfigTemplate->Documents(); }

Document* FindByPath(CTolvaneApp& app, const std::string& path) {
  for (Document* d : ConfigDocs(app))
    if (d->GetPathName() == path) return d;
  return nullptr;
}

// Counts the paint events of a window.
class PaintCounter : public QObject {
 public:
  PaintCounter(QWidget* window, int* paints) : paints_(paints) { window->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++*paints_;
    return false;
  }

 private:
  int* paints_;
};

}  // namespace

using AppStart = AppFixture;

TEST_F(AppStart, OpensANewConfigurationDocumentInTheMainFrame) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  auto* frame = qobject_cast<CMainFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  auto* doc = dynamic_cast<CTolvaneDoc*>(frame->GetActiveDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "Corrant.net Config1");
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Corrant.net Config1 - Tolvane"));
  EXPECT_EQ(doc->m_nCommPort, 1);
  EXPECT_EQ(doc->m_dwAddress, 1u);
  ASSERT_NE(app->m_pInternetSession, nullptr);
  const InternetSessionSettings& net = app->m_pInternetSession->Settings();
  EXPECT_EQ(net.agent, "Tolvane");
  EXPECT_EQ(net.connect_timeout_ms, 3000);
  EXPECT_EQ(net.receive_timeout_ms, 3000);
  EXPECT_EQ(net.send_timeout_ms, 500);
  ASSERT_NE(app->m_pOptionsDlg, nullptr);
  EXPECT_EQ(app->m_pOptionsDlg->m_options, AppOptions{});
  EXPECT_TRUE(messages.shown().empty());  // missing font files do not stop start-up
}

TEST_F(AppStart, EmbeddingAutomationAndRegistrationEndAtOnce) {
  for (const char* sw : {"/Embedding", "-Automation", "/Register", "/Unregserver", "-UnregserverPerUser"}) {
    ASSERT_FALSE(Start({QString::fromLatin1(sw)})) << sw;
    EXPECT_EQ(app->ExitCode(), 0) << sw;
    EXPECT_EQ(MainWindowWidget(), nullptr) << sw;
    EXPECT_EQ(app->GetOpenDocumentCount(), 0) << sw;
    EXPECT_EQ(app->m_pInternetSession, nullptr) << sw;
    app.reset();
  }
}

TEST_F(AppStart, OpensTheCommandLineFileAndRemembersIt) {
  std::string path = WriteConfigFile("site.cr");
  ASSERT_TRUE(Start({QString::fromStdString(path)}));
  ASSERT_EQ(app->GetOpenDocumentCount(), 1);
  EXPECT_EQ(ConfigDocs(*app).front()->GetTitle(), "site.cr");
  EXPECT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{path});
  EXPECT_EQ(app->AppProfile().GetString("Recent File List", "File1", ""), path);
}

TEST_F(AppStart, RecentFilesInTheFileMenu) {
  ASSERT_TRUE(Start());
  std::string path = WriteConfigFile("site.cr");
  ASSERT_NE(app->OpenDocumentFile(path), nullptr);
  auto* frame = qobject_cast<CDocFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  QAction* first = frame->Action(cmd::kFileMru1);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->isEnabled());
  EXPECT_EQ(first->text(), QStringLiteral("&1 site.cr"));
  EXPECT_FALSE(frame->Action(cmd::kFileMru1 + 1)->isVisible());

  // A recent file that has gone is reported and dropped from the list.
  app->m_pConfigTemplate->CloseDocument(app->m_pConfigTemplate->Documents().back());
  ASSERT_EQ(std::remove(path.c_str()), 0);
  frame = qobject_cast<CDocFrame*>(CDocFrame::AllFrames().front());
  EXPECT_TRUE(frame->RouteCommand(cmd::kFileMru1));
  EXPECT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(app->RecentFiles().Entries().empty());
  EXPECT_EQ(app->AppProfile().GetString("Recent File List", "File1", "?"), "");
}

// Recent files with national letters: one written into the settings file by hand in UTF-8
// shows in the File menu as itself, and one the program adds is written as its UTF-8 bytes.
TEST_F(AppStart, RecentFilesWithNationalLettersAreUtf8InTheSettingsFile) {
  // "Stanice Žluť.cr" and "Mělník.cr" as the file system spells them.
  const std::string stanice = dir.File("Stanice \xC5\xBDlu\xC5\xA5.cr");
  const std::string melnik_name = "M\xC4\x9Bln\xC3\xADk.cr";
  const std::string ini = "[Comm]\nCOM1_Protocol=2\n[Recent%20File%20List]\nFile1=" + stanice + "\n";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(options.settings_file.toStdString(), std::vector<uint8_t>(ini.begin(), ini.end()),
                                  &error))
      << error;
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{stanice});
  auto* frame = qobject_cast<CDocFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  frame->UpdateCommands();
  EXPECT_EQ(frame->Action(cmd::kFileMru1)->text().toStdString(), "&1 Stanice \xC5\xBDlu\xC5\xA5.cr");

  const std::string melnik = WriteConfigFile(melnik_name);
  ASSERT_NE(app->OpenDocumentFile(melnik), nullptr);
  const std::string text = ReadTextFile(options.settings_file.toStdString());
  EXPECT_NE(text.find("\nFile1=" + dir.path() + "/M\xC4\x9Bln\xC3\xADk.cr\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nFile2=" + dir.path() + "/Stanice \xC5\xBDlu\xC5\xA5.cr\n"), std::string::npos) << text;
  frame = qobject_cast<CDocFrame*>(CDocFrame::AllFrames().front());
  frame->UpdateCommands();
  EXPECT_EQ(frame->Action(cmd::kFileMru1)->text().toStdString(), "&1 " + melnik_name);
  EXPECT_EQ(frame->Action(cmd::kFileMru1 + 1)->text().toStdString(), "&2 Stanice \xC5\xBDlu\xC5\xA5.cr");
}

TEST_F(AppStart, SaveAsAddsTheExtensionAndRemembersTheFile) {
  ASSERT_TRUE(Start());
  auto* frame = qobject_cast<CDocFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  Document* doc = frame->GetActiveDocument();
  struct Case {
    const char* typed;
    const char* saved;
  };
  // Typed without an extension, the document's own is added; one of its own is kept.
  const Case cases[] = {{"site", "site.cr"}, {"north.yard.CR", "north.yard.CR"}};
  for (const Case& c : cases) {
    const std::string typed = dir.File(c.typed);
    QString proposed;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      QApplication::setActiveWindow(dialog);
      auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget());  // the file name
      if (name == nullptr) return dialog->reject();
      proposed = name->text();
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(name, QString::fromStdString(typed));
      QTest::keyClick(name, Qt::Key_Return);
      if (dialog->isVisible()) dialog->reject();  // not taken: the checks below say so
    });
    EXPECT_TRUE(frame->RouteCommand(cmd::kFileSaveAs));
    EXPECT_EQ(doc->GetPathName(), dir.File(c.saved));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dir.File(c.saved)))) << c.saved;
    // The file joins the recent files as an opened one does, newest first.
    ASSERT_FALSE(app->RecentFiles().Entries().empty());
    EXPECT_EQ(app->RecentFiles().Entries().front(), dir.File(c.saved));
    EXPECT_EQ(frame->Action(cmd::kFileMru1)->text(), QStringLiteral("&1 ") + QString::fromLatin1(c.saved));
    if (&c == &cases[0]) {
      EXPECT_EQ(proposed, QStringLiteral("Corrant.net Config1.cr"));  // a new document's name with its extension
    } else {
      EXPECT_EQ(proposed, QStringLiteral("site.cr"));  // a saved one's own name
    }
  }
  EXPECT_EQ(app->RecentFiles().Entries().size(), 2u);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AppStart, AFileThatCannotBeOpenedEndsTheProgram) {
  std::string path = dir.File("foreign.cr");
  std::string error;
  const uint8_t junk[] = {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(WriteFileAtomically(path, junk, &error));
  EXPECT_FALSE(Start({QString::fromStdString(path)}));
  EXPECT_EQ(app->ExitCode(), 1);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Unexpected file format.\n" + path});
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

TEST_F(AppStart, PrintingFromTheCommandLineEndsTheProgram) {
  std::string path = WriteConfigFile("print.cr");
  const std::string pdf = PrintToPdf("print.pdf");
  EXPECT_FALSE(Start({QStringLiteral("/p"), QString::fromStdString(path)}));
  EXPECT_EQ(app->ExitCode(), 0);
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);  // opened, printed and closed
  EXPECT_GE(PdfPageCount(pdf), 9);
  EXPECT_TRUE(messages.shown().empty());
  app.reset();
  EXPECT_FALSE(Start({QStringLiteral("/p"), QString::fromStdString(dir.File("missing.cr"))}));
  EXPECT_EQ(app->ExitCode(), 1);
  EXPECT_EQ(messages.shown().size(), 1u);  // the reason the file could not be read
}

TEST_F(AppStart, PrintingFromTheCommandLineThatFailsSaysSoAndEndsWithAnError) {
  std::string path = WriteConfigFile("print.cr");
  // A printer that is not installed: nothing is opened or printed.
  EXPECT_FALSE(Start({QStringLiteral("/pt"), QString::fromStdString(path), QStringLiteral("No Such Printer"),
                      QStringLiteral("ps"), QStringLiteral("lp9")}));
  EXPECT_EQ(app->ExitCode(), 1);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"Unable to print: the printer \"No Such Printer\" is not installed."});
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);
  app.reset();
  // No printer at all (only where none is installed: a test never prints on paper).
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) return;
  messages.Clear();
  EXPECT_FALSE(Start({QStringLiteral("/p"), QString::fromStdString(path)}));
  EXPECT_EQ(app->ExitCode(), 1);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Unable to print: no printer is installed."});
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

TEST_F(AppStart, ShellOpenAndPrintCommands) {
  ASSERT_TRUE(Start());
  std::string a = WriteConfigFile("a.cr");
  std::string b = WriteConfigFile("b.cr");
  const std::string pdf = PrintToPdf("shell.pdf");
  EXPECT_FALSE(app->OnDDECommand("[open(\"" + a));
  EXPECT_TRUE(app->OnDDECommand("[open(\"" + a + "\")]"));
  EXPECT_NE(FindByPath(*app, a), nullptr);
  EXPECT_EQ(app->GetOpenDocumentCount(), 2);
  // Printing a file that was not open opens it and closes it again.
  EXPECT_TRUE(app->OnDDECommand("[print(\"" + b + "\")]"));
  EXPECT_EQ(FindByPath(*app, b), nullptr);
  EXPECT_GE(PdfPageCount(pdf), 9);
  // One that was open stays open.
  EXPECT_TRUE(app->OnDDECommand("[print(\"" + a + "\")]"));
  EXPECT_NE(FindByPath(*app, a), nullptr);
  EXPECT_EQ(app->GetOpenDocumentCount(), 2);
  EXPECT_TRUE(messages.shown().empty());
  // A printer that is not installed prints nothing and says so.
  EXPECT_TRUE(app->OnDDECommand("[printto(\"" + b + "\",\"Office\",\"ps\",\"lp0\")]"));
  EXPECT_EQ(FindByPath(*app, b), nullptr);
  EXPECT_EQ(app->PrintTarget().printer_name, "Office");
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Unable to print: the printer \"Office\" is not installed."});
  EXPECT_EQ(exits, 0);
}

TEST_F(AppStart, PrintSetupSetsUpThePrinterThatPrints) {
  ASSERT_TRUE(Start());
  auto* frame = qobject_cast<CDocFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  const std::string pdf = PrintToPdf("setup.pdf");
  bool same_printer = false;
  QTimer::singleShot(0, [&] {
    auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
    if (setup == nullptr) return;
    same_printer = setup->printer() == &ApplicationPrinter();
    QRadioButton* landscape = setup->findChild<QRadioButton*>(QStringLiteral("landscape"));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(setup));
    // On the button's round mark: a radio button takes clicks on its mark and its text only.
    QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(6, landscape->height() / 2));
    QTest::keyClick(setup->focusWidget() ? setup->focusWidget() : setup, Qt::Key_Return);
    if (setup->isVisible()) setup->reject();  // not taken: the checks below say so
  });
  EXPECT_TRUE(frame->RouteCommand(cmd::kFilePrintSetup));
  EXPECT_TRUE(same_printer);
  EXPECT_EQ(ApplicationPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  // Print Direct uses what was set up: the pages come out landscape.
  EXPECT_TRUE(frame->RouteCommand(cmd::kFilePrintDirect));
  const std::string out = ReadPdf(pdf);
  const std::size_t box = out.find("/MediaBox [0 0 ");
  ASSERT_NE(box, std::string::npos);
  int width = 0, height = 0;  // whole points; integers read the same in every locale
  ASSERT_EQ(std::sscanf(out.c_str() + box, "/MediaBox [0 0 %d%*[.0-9] %d", &width, &height), 2);
  EXPECT_GT(width, height);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AppStart, ChooseDeviceDocument) {
  ASSERT_TRUE(Start());
  int asked = 0;
  std::vector<std::string> rows;
  int answer = -1;
  app->row_chooser = [&](const std::vector<std::string>& r) {
    ++asked;
    rows = r;
    return answer;
  };
  // One configuration document is returned without asking.
  auto* first = static_cast<CTolvaneDoc*>(ConfigDocs(*app).front());
  EXPECT_EQ(app->ChooseDeviceDocument(), first);
  EXPECT_EQ(asked, 0);

  first->SetTitle("Untitled-config");
  first->m_nCommPort = 3;
  first->m_dwAddress = 5;
  auto* second = static_cast<CTolvaneDoc*>(app->OnFileNew());
  second->m_nCommPort = 0;
  second->m_dwAddress = 0x0A000105;
  answer = 1;
  EXPECT_EQ(app->ChooseDeviceDocument(), second);
  EXPECT_EQ(rows, (std::vector<std::string>{"Untitled-con \t\t(Com3,  Address 5)",
                                            "Corrant.net  \t\t(TCP/IP,  Address 5)"}));
  EXPECT_STREQ(second->m_szPortText, "TCP/IP");
  answer = -1;
  EXPECT_EQ(app->ChooseDeviceDocument(), nullptr);

  // The real list: OK with no row picked chooses nothing.
  app->row_chooser = nullptr;
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->accept();
  });
  EXPECT_EQ(app->ChooseDeviceDocument(), nullptr);

  for (Document* d : ConfigDocs(*app)) app->m_pConfigTemplate->CloseDocument(d);
  EXPECT_EQ(app->ChooseDeviceDocument(), nullptr);
}

namespace {
// A folder tree that counts its updates.
class CountingTree : public QWidget, public View {
 public:
  static int updates;
  void OnUpdate(View*, long) override { ++updates; }
};
int CountingTree::updates = 0;
}  // namespace

TEST_F(AppStart, OptionsOkRedrawsConfigurationViewsAndCancelDoesNot) {
  CMainFrame::SetPaneFactories([](CMainFrame&) { return new CountingTree; }, nullptr);
  ASSERT_TRUE(Start());
  app->OnFileNew();
  CMainFrame::SetPaneFactories(nullptr, nullptr);
  CountingTree::updates = 0;
  QTimer::singleShot(0, [this] { app->m_pOptionsDlg->reject(); });
  app->OnAppOptions();
  EXPECT_EQ(CountingTree::updates, 0);
  QTimer::singleShot(0, [this] {
    app->m_pOptionsDlg->Check(101)->setChecked(true);
    app->m_pOptionsDlg->accept();
  });
  app->OnAppOptions();
  EXPECT_EQ(CountingTree::updates, 2);  // both documents' trees
  EXPECT_EQ(app->AppProfile().GetInt("ParamView", "ShowSecLvl", -1), 1);
  EXPECT_EQ(app->m_pOptionsDlg->m_options.view_show_sec_lvl, 1);
}

TEST_F(AppStart, OptionsDialogBelongsToItsFrameAndShowsUnreadOptionsDisabled) {
  ASSERT_TRUE(Start());
  app->OnFileNew();
  auto* frame = qobject_cast<CDocFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  QWidget* owner = nullptr;
  std::map<int, bool> enabled;
  QTimer::singleShot(0, [&] {
    CAppOptionsDlg* dlg = app->m_pOptionsDlg.get();
    owner = dlg->parentWidget();
    for (int id : {101, 102, 107, 1025, 1033, 1034}) enabled[id] = dlg->Check(id)->isEnabled();
    for (int id : {108, 1030, 1037, 1038, 1039}) enabled[id] = dlg->Combo(id)->isEnabled();
    enabled[1036] = dlg->CutoffEdit()->isEnabled();
    enabled[106] = dlg->Check(106)->isVisibleTo(dlg);
    QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key_Escape);
  });
  EXPECT_TRUE(frame->RouteCommand(cmd::kAppOptions));
  EXPECT_EQ(owner, frame);
  // Only what the program reads can be changed; "Suppress printing of unused recipes" is read by nothing.
  const std::map<int, bool> expected = {{101, true},  {102, false},  {106, false},  {107, true},
                                        {108, true},  {1025, true},  {1030, true},  {1033, false},
                                        {1034, false}, {1036, false}, {1037, true},  {1038, false},
                                        {1039, false}};
  EXPECT_EQ(enabled, expected);
  // Between showings it is the application's, and it still answers.
  EXPECT_EQ(app->m_pOptionsDlg->parentWidget(), nullptr);
  QTimer::singleShot(0, [this] { app->m_pOptionsDlg->reject(); });
  app->OnAppOptions();
}

TEST_F(AppStart, F1InADialogShowsItsHelpTopic) {
  ASSERT_TRUE(Start());
  QTimer::singleShot(0, [this] {
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(app->m_pOptionsDlg->Check(101), &f1);
    app->m_pOptionsDlg->reject();
  });
  app->OnAppOptions();
  ASSERT_EQ(messages.texts().size(), 1u);
  EXPECT_NE(messages.texts()[0].find("topic 1140"), std::string::npos) << messages.texts()[0];
}

using SecondInstance = AppFixture;

TEST_F(SecondInstance, HandsItsFileToTheFirstAndEnds) {
  ASSERT_TRUE(Start());
  std::string path = WriteConfigFile("site.cr");
  SecondStart second(*this, dir.path());
  second.Start({QStringLiteral("site.cr")});  // relative to the second start's folder
  ASSERT_TRUE(ProcessUntil([&] { return second.Finished(); }));
  EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.process.exitCode(), 0);
  ASSERT_TRUE(ProcessUntil([&] { return FindByPath(*app, path) != nullptr; }));
  EXPECT_EQ(app->GetOpenDocumentCount(), 2);
}

TEST_F(SecondInstance, WithoutAFileTheFirstOpensANewDocument) {
  ASSERT_TRUE(Start());
  SecondStart second(*this, dir.path());
  second.Start({});
  ASSERT_TRUE(ProcessUntil([&] { return second.Finished(); }));
  EXPECT_EQ(second.process.exitCode(), 0);
  ASSERT_TRUE(ProcessUntil([&] { return app->GetOpenDocumentCount() == 2; }));
  EXPECT_EQ(ConfigDocs(*app).back()->GetTitle(), "Corrant.net Config2");
}

// A file the program cannot read is named, however it was asked for: chosen with File >
// Open, or handed over by a second start (by a relative name: the message has it whole).
TEST_F(SecondInstance, AFileThatCannotBeOpenedIsNamed) {
  ASSERT_TRUE(Start());
  const std::string path = dir.File("foreign.cr");
  std::string error;
  const std::vector<uint8_t> text = {'#', ' ', 'a', ' ', 's', 'o', 'u', 'r', 'c', 'e', '\n'};
  ASSERT_TRUE(WriteFileAtomically(path, text, &error)) << error;
  const std::vector<std::string> named = {"Unexpected file format.\n" + path};

  auto* frame = qobject_cast<CDocFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  bool typed = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    QApplication::setActiveWindow(dialog);
    auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget());
    if (name == nullptr) return dialog->reject();
    QTest::keyClicks(name, QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
    typed = true;
    if (dialog->isVisible()) dialog->reject();
  });
  EXPECT_TRUE(frame->RouteCommand(cmd::kFileOpen));
  EXPECT_TRUE(typed);
  EXPECT_EQ(messages.texts(), named);

  messages.Clear();
  SecondStart second(*this, dir.path());
  second.Start({QStringLiteral("foreign.cr")});
  ASSERT_TRUE(ProcessUntil([&] { return second.Finished() && !messages.texts().empty(); }));
  EXPECT_EQ(second.process.exitCode(), 0);
  EXPECT_EQ(messages.texts(), named);
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
}

// A caller that sends what is no request, or leaves half-way, is dropped without an
// answer; the program goes on taking real requests.
TEST_F(SecondInstance, ABadCallerIsDroppedAndTheNextServed) {
  ASSERT_TRUE(Start());
  const std::string socket_path = options.instance_socket.toStdString();
  const int garbage = ConnectLocalSocket(socket_path, 2000);
  ASSERT_GE(garbage, 0);
  ASSERT_TRUE(SendAllLocal(garbage, std::string("\x05\x00\x00\x00Zjunk", 9)));  // an unknown verb
  char answer = 0;
  bool closed = false;
  ASSERT_TRUE(ProcessUntil([&] {
    const ssize_t n = recv(garbage, &answer, 1, MSG_DONTWAIT);
    closed = n == 0;
    return n >= 0;
  }));
  EXPECT_TRUE(closed);  // no acknowledgement
  ::close(garbage);
  const int half = ConnectLocalSocket(socket_path, 2000);
  ASSERT_GE(half, 0);
  ASSERT_TRUE(SendAllLocal(half, std::string("\x40\x00", 2)));
  ::close(half);

  SecondStart second(*this, dir.path());
  second.Start({});
  ASSERT_TRUE(ProcessUntil([&] { return second.Finished(); }));
  EXPECT_EQ(second.process.exitCode(), 0);
  ASSERT_TRUE(ProcessUntil([&] { return app->GetOpenDocumentCount() == 2; }));
}

TEST_F(SecondInstance, APrintRequestIsPrintedByTheFirst) {
  ASSERT_TRUE(Start());
  const std::string pdf = PrintToPdf("second.pdf");  // the first instance's printer
  std::string path = WriteConfigFile("site.cr");
  SecondStart second(*this, dir.path());
  second.Start({QStringLiteral("/p"), QStringLiteral("site.cr")});
  ASSERT_TRUE(ProcessUntil([&] { return second.Finished(); }));
  EXPECT_EQ(second.process.exitCode(), 0);
  ASSERT_TRUE(ProcessUntil([&] { return PdfPageCount(pdf) >= 9; }));
  // Printed, not opened: the file was not open, so it is closed again.
  EXPECT_EQ(FindByPath(*app, path), nullptr);
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  EXPECT_TRUE(messages.shown().empty());

  // Print to a printer that is not installed: the first says so and prints nothing.
  SecondStart third(*this, dir.path());
  third.Start({QStringLiteral("/pt"), QStringLiteral("site.cr"), QStringLiteral("Nowhere"), QStringLiteral("ps"),
               QStringLiteral("lp7")});
  ASSERT_TRUE(ProcessUntil([&] { return third.Finished() && !messages.shown().empty(); }));
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Unable to print: the printer \"Nowhere\" is not installed."});
  EXPECT_EQ(app->PrintTarget().printer_name, "Nowhere");
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
}

TEST_F(SecondInstance, TheHandOffGetsThroughAModalProgressPump) {
  ASSERT_TRUE(Start());
  std::string path = WriteConfigFile("during.cr");
  SecondStart second(*this, dir.path());
  second.Start({QString::fromStdString(path)});
  {
    CProgressWnd progress(nullptr, QStringLiteral("Reading Corrant.net..."));
    ASSERT_TRUE(ProcessUntil([&] {
      progress.PeekAndPump(true, true);  // the only pump while the operation runs
      return second.Finished() && FindByPath(*app, path) != nullptr;
    }));
  }
  EXPECT_EQ(second.process.exitCode(), 0);
}

TEST_F(SecondInstance, AStaleSocketIsReplaced) {
  // A socket file left by a program that died: bound, never listening.
  std::string socket_path = options.instance_socket.toStdString();
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);

  ASSERT_TRUE(Start());
  const int probe = ConnectLocalSocket(socket_path, 2000);
  EXPECT_GE(probe, 0);
  if (probe >= 0) ::close(probe);
}

// The desktop knows every window as the program's: its entry's name and its icon.
TEST_F(AppStart, EveryWindowCarriesTheProgramsIcon) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tolvane"));
  auto* config = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());
  CDocFrame* main = FrameOf(config);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(main->RouteCommand(cmd::kFileNewReport));
  app->OnTerminalEmulator(*config);
  ASSERT_GE(CDocFrame::AllFrames().size(), 3u);
  for (CDocFrame* frame : CDocFrame::AllFrames()) {
    SCOPED_TRACE(frame->windowTitle().toStdString());
    const QIcon icon = frame->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    // The blue ground of the installed picture, its white arm and its yellow drop.
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    EXPECT_EQ(image.pixelColor(8, 32), QColor(0x2c, 0x5a, 0xa0));
    EXPECT_EQ(image.pixelColor(32, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(32, 51), QColor(0xf0, 0xc8, 0x28));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
  }
}

// The program itself, run with an environment of its own (no display unless `display`),
// its settings putting COM1 on `com1` (a device that does not exist when empty).
class ProgramRun {
 public:
  ProgramRun(const TempDir& dir, bool display, const std::string& com1 = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
      env.remove(QString::fromLatin1(name));
    if (display) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString config = QString::fromStdString(dir.File("run-config"));
    QDir().mkpath(config + QStringLiteral("/Corrant Controls"));
    QDir().mkpath(QString::fromStdString(dir.File("run-home")));
    QFile ini(config + QStringLiteral("/Corrant Controls/Tolvane.ini"));
    const std::string device = com1.empty() ? dir.File("no-such-device") : com1;
    if (ini.open(QIODevice::WriteOnly))
      ini.write(("[Comm]\nCOM1=9600,N,8,1\nCOM1_Protocol=0\nCOM1_Device=" + device + "\n").c_str());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HOME"), QString::fromStdString(dir.File("run-home")));
    env.insert(QStringLiteral("TOLVANE_INSTANCE_SOCKET"), QString::fromStdString(dir.File("run-instance")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(dir.path()));
  }
  void Set(const char* name, const QString& value) {
    QProcessEnvironment env = process.processEnvironment();
    env.insert(QString::fromLatin1(name), value);
    process.setProcessEnvironment(env);
  }
  // Runs the program to its end; false when it did not end within `ms`.
  bool Run(const QStringList& args, int ms) {
    process.start(QStringLiteral(TOLVANE_EXE), args);
    if (process.waitForFinished(ms)) return true;
    process.kill();
    process.waitForFinished(2000);
    return false;
  }
  QProcess process;
};

// --help and --version answer on the standard output and end, with no display at all.
TEST(ProgramCommandLine, HelpAndVersionNeedNoDisplay) {
  TempDir dir;
  struct Case {
    const char* arg;
    const char* starts;
  };
  for (const Case& c : {Case{"--version", "Tolvane 0.24\n"}, Case{"--help", "Usage: tolvane [FILE]\n"}}) {
    SCOPED_TRACE(c.arg);
    ProgramRun run(dir, false);
    ASSERT_TRUE(run.Run({QString::fromLatin1(c.arg)}, 10000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_TRUE(run.process.readAllStandardOutput().startsWith(c.starts));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("run-instance"))));  // never started
  }
}

// The README's picture: taken while the new document still checks a line that never
// answers, at twice the scale; the program ends once it is written, and the frame fits
// the screen's free area.
TEST(ProgramScreenshot, EndsOnceWrittenAndTheFrameFitsTheScreen) {
  TempDir dir;
  PseudoTerminal line;  // nobody answers on it
  ProgramRun run(dir, true, line.slavePath());
  const QString shot = QString::fromStdString(dir.File("frame.png"));
  run.Set("TOLVANE_SCREENSHOT", shot);
  run.Set("QT_SCALE_FACTOR", QStringLiteral("2"));
  ASSERT_TRUE(run.Run({}, 15000)) << "the program did not end";
  EXPECT_EQ(run.process.exitCode(), 0);
  const QImage picture(shot);
  ASSERT_FALSE(picture.isNull());
  // The offscreen screen of this process is that of the program, in device pixels.
  const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
  EXPECT_LE(picture.width(), free.width());
  EXPECT_LE(picture.height(), free.height());
}

// The socket's folder: the runtime folder, else a private folder of the user's in the
// temporary folder, made 0700; one that others could change is refused, and the program
// then runs without the hand-off.
TEST(InstanceSocketName, APrivateFolderOrNone) {
  TempDir tmp;
  const QString temp = QString::fromStdString(tmp.path());
  const QString mine = temp + QStringLiteral("/Tolvane.net-%1").arg(geteuid());
  std::string error;
  ASSERT_EQ(mkdir((tmp.path() + "/run").c_str(), 0700), 0);
  EXPECT_EQ(SingleInstance::ServerNameIn(temp + QStringLiteral("/run"), temp, &error),
            temp + QStringLiteral("/run/Tolvane.net"));
  EXPECT_FALSE(QFileInfo::exists(mine));

  EXPECT_EQ(SingleInstance::ServerNameIn(QString(), temp, &error), mine + QStringLiteral("/Tolvane.net")) << error;
  struct stat st {};
  ASSERT_EQ(lstat(QFile::encodeName(mine).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  // Made readable by others, or a link to a private folder: refused, and left alone.
  ASSERT_EQ(chmod(QFile::encodeName(mine).constData(), 0755), 0);
  error.clear();
  EXPECT_EQ(SingleInstance::ServerNameIn(QString(), temp, &error), QString());
  EXPECT_NE(error.find("0700"), std::string::npos) << error;
  ASSERT_TRUE(QDir().rename(mine, temp + QStringLiteral("/elsewhere")));
  ASSERT_EQ(chmod((tmp.path() + "/elsewhere").c_str(), 0700), 0);
  ASSERT_TRUE(QFile::link(temp + QStringLiteral("/elsewhere"), mine));
  EXPECT_EQ(SingleInstance::ServerNameIn(QString(), temp, &error), QString());
  EXPECT_TRUE(QFileInfo(mine).isSymLink());

  // Without a name the program neither hands off nor listens.
  SingleInstance none{QString()};
  EXPECT_FALSE(none.HandOff(HandOffRequest{}, 100));
  EXPECT_FALSE(none.Listen());
}

// A new document's frame, or that of a data file named on the command line, is on the
// screen before its connection check, which then runs with its texts in the frame's
// status bar and comes to the same end: a line that never answers leaves the document
// offline.
class FrameBeforeCheck : public AppFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameBeforeCheck, TheFrameShowsBeforeTheDocumentChecksItsLink) {
  const bool from_file = GetParam();
  PseudoTerminal line;  // nobody answers on it
  std::string error;
  const std::string ini = "[Comm]\nCOM1=9600,N,8,1\nCOM1_Protocol=0\nCOM1_Device=" + line.slavePath() + "\n";
  ASSERT_TRUE(WriteFileAtomically(options.settings_file.toStdString(), std::vector<uint8_t>(ini.begin(), ini.end()),
                                  &error))
      << error;
  ScopedLinkTimeouts quick(ShortTimeouts());

  QStringList args;
  if (from_file) args << QString::fromStdString(WriteConfigFile("site.cr"));  // on COM1
  app = std::make_unique<CTolvaneApp>();
  ASSERT_TRUE(app->InitInstance(args, options));
  auto* frame = qobject_cast<CMainFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  auto* doc = static_cast<CTolvaneDoc*>(frame->GetActiveDocument());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(doc->ConnectionState, -1);
  EXPECT_EQ(line.ReadAll(std::chrono::milliseconds(20)), "");  // nothing sent yet

  // While the check waits for its reply, the frame has been painted and shows the check's text.
  int paints = 0;
  PaintCounter counter(frame, &paints);
  std::vector<std::pair<QString, int>> seen;  // status text, paints so far
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString text = frame->statusBar()->currentMessage();
    if (seen.empty() || seen.back().first != text) seen.emplace_back(text, paints);
  });
  watch.start(10);
  ASSERT_TRUE(ProcessUntil([&] { return doc->ConnectionState >= 0; }, std::chrono::seconds(10)));
  watch.stop();

  EXPECT_EQ(doc->ConnectionState, 1);
  EXPECT_EQ(line.ReadAll(), from_file ? "*00PV SY 111\r\n" : "*01PV SY 111\r\n");  // the file's unit 0
  const auto waiting = std::find_if(seen.begin(), seen.end(), [](const auto& s) {
    return s.first == QStringLiteral("Attempting to contact Corrant.net - waiting for reply...");
  });
  ASSERT_NE(waiting, seen.end());
  EXPECT_GT(waiting->second, 0);
  EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
  EXPECT_EQ(frame->Pane(ID_INDICATOR_POSITION)->text(), QStringLiteral(" Offline  "));
  EXPECT_TRUE(messages.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(NewOrOpened, FrameBeforeCheck, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DataFile" : "NewDocument";
                         });

// A new document's frame fills its folder tree and its code list once each: every fill
// starts by emptying the widget, which resets its model.
TEST_F(AppStart, ANewFrameFillsItsTreeAndListOnce) {
  // Shared with the widgets, which outlive this function's frame.
  auto treeFills = std::make_shared<int>(0), listFills = std::make_shared<int>(0);
  CMainFrame::SetPaneFactories(
      [treeFills](CMainFrame&) {
        auto* tree = new CDirectoryTreeView;
        QObject::connect(tree->model(), &QAbstractItemModel::modelReset, [treeFills] { ++*treeFills; });
        return tree;
      },
      [listFills](CMainFrame&) {
        auto* list = new CParamListView;
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, [listFills] { ++*listFills; });
        return list;
      });
  const bool started = Start();
  CMainFrame::SetPaneFactories(nullptr, nullptr);
  ASSERT_TRUE(started);
  auto* frame = qobject_cast<CMainFrame*>(MainWindowWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(*treeFills, 1);
  EXPECT_EQ(*listFills, 1);
  auto* list = dynamic_cast<CParamListView*>(frame->GetListView());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->topLevelItemCount(), 4);  // the first folder's codes
}
