/*
 * Runs the application object. InitInstance parses the command line, then either hands the request
 * to a running instance or listens for later starts. It loads literals, fonts, settings and recent
 * files, registers one document template per file kind, installs the process-wide hooks and
 * carries out the shell command. OpenDocumentFile, PrintFile and the command handlers all work
 * over templates_, and BuildMenus fills each frame's menu bar according to its template.
 * ExitInstance undoes the setup, clearing each global only while it still points at this object's
 * own.
 */
#include "app/tolvane_app.h"

#include <csignal>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>

#include "app/about_dlg.h"
#include "app/app_options_dlg.h"
#include "foundation/commands.h"
#include "widgets/context_help.h"
#include "foundation/device_choice.h"
#include "widgets/doc_template.h"
#include "platform/internet_session.h"
#include "app/designer_transfer_host.h"
#include "app/main_frame.h"
#include "app/program_icon.h"
#include "widgets/main_window.h"
#include "foundation/message_service.h"
#include "platform/settings_profile.h"
#include "app/single_instance.h"
#include "widgets/print_commands.h"
#include "widgets/string_array_dialog.h"
#include "carddb/database_doc.h"
#include "carddb/database_view.h"
#include "equation/equation_doc.h"
#include "equation/equation_view.h"
#include "report/display_doc.h"
#include "report/display_view.h"
#include "report/report_doc.h"
#include "report/report_menus.h"
#include "report/report_view.h"
#include "config/tolvane_doc.h"
#include "config/device_commands.h"
#include "config/firmware_upgrade.h"
#include "config/qt_session_ui.h"
#include "config/update_check.h"
#include "terminal/emulator_frame.h"
#include "dictionary/literals.h"
#include "translation/trans_view.h"
#include "translation/translation_menus.h"
#include "translation/translation_document.h"

namespace {

// Templates are found by these resource ids in FindTemplate, BuildMenus and kNewCommands;
// FindTemplate returns the first match, so a repeated id would hide a later template.
constexpr int kConfigTypeId = 4;
constexpr int kTerminalTypeId = 6;
constexpr char kTerminalDocString[] = "\nTerminal\n";
constexpr char kConfigDocString[] =
    "Tolvane\nCorrant.net Config\nCorrant.net Configuration File\nTolvane Files (*.cr)\n.cr\nTolvane.Document\n"
    "Tolvane.Document";

constexpr int kEquationTypeId = 8;
constexpr char kEquationDocString[] =
    "\nProg\nCorrant.net Equation File\nCorrant.net Equation File (*.EQT)\n.EQT\nTolvane.Document.3\n"
    "Tolvane Equation Set\n";
constexpr int kTranslationTypeId = 9;
constexpr char kTranslationDocString[] =
    "\nLang\nCorrant.net Translation File\nCorrant.net Translation File (*.LGT)\n.LGT\nTolvane.Document.4\n"
    "Tolvane Translation File\n";

constexpr int kDatabaseTypeId = 11;
constexpr char kDatabaseDocString[] =
    "\nDDB_\nCorrant.net Database File\nCorrant.net Database File (*.DDT)\n.DDT\nTolvane.Document.5\n"
    "Tolvane Database File\n";

constexpr int kReportTypeId = 7;
constexpr char kReportDocString[] =
    "\nReport\nCorrant.net Report Definition File\nCorrant.net Report Definition File (*.RPT)\n.RPT\n"
    "Tolvane.Document.2\nTolvane Report Definition File\n";
constexpr int kDisplayTypeId = 12;
constexpr char kDisplayDocString[] =
    "\nDisplay\nCorrant.net Display Definition File\nCorrant.net Display Definition File (*.DPT)\n.DPT\n"
    "Tolvane.Document.6\nTolvane Display Definition File\n";

// A frame whose client is one view made by `new_view`.
CMultiDocTemplate::FrameFactory ViewFrame(QWidget* (*new_view)()) {
  // Each frame gets its own factory that calls new_view, so every frame is given a fresh view of
  // its own.
  return [new_view](CMultiDocTemplate& t, Document& d) -> CDocFrame* {
    auto* frame = new CDocFrame(t, d);
    frame->SetClientFactory([new_view](CDocFrame&) { return new_view(); });
    return frame;
  };
}

// The designers' New commands, each with the resource id of its template; a command
// joins the New menu when its template is registered.
struct NewCommand {
  int id;
  int template_id;
  const char* text;
};
// This order is the order of the New submenu, after its first entry.
constexpr NewCommand kNewCommands[] = {{cmd::kFileNewReport, kReportTypeId, "&Report Configuration"},
                                       {cmd::kFileNewEquationSet, kEquationTypeId, "&Equation Set"},
                                       {cmd::kFileNewTranslation, kTranslationTypeId, "&Translation "},
                                       {cmd::kFileNewDatabase, kDatabaseTypeId, "&Driver Database"},
                                       {cmd::kFileNewDisplay, kDisplayTypeId, "D&isplay Configuration"}};

// Gives null for any id that is not a designer's New command, so OnCommand and OnUpdateCommand go
// on to their other cases.
const NewCommand* FindNewCommand(int id) {
  for (const NewCommand& n : kNewCommands)
    if (n.id == id) return &n;
  return nullptr;
}

QString Latin1(const std::string& s) { return QString::fromLatin1(s.c_str()); }

std::string AbsolutePath(const std::string& path) {
  // Resolved against the current directory at the time of the call. A second start makes its path
  // absolute before handing it off, since the running program's directory may differ.
  return QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath().toLocal8Bit().toStdString();
}

// What this start asks of a program already running: its command line's print or
// print-to with the file (a print-to without a printer prints on the usual one), else
// opening its file (or a new document without one).
HandOffRequest HandOffOf(const CommandLineInfo& info) {
  using Shell = CommandLineInfo::Shell;
  HandOffRequest request;
  if (!info.file_name.empty()) request.path = AbsolutePath(info.file_name);
  const bool print = info.shell_command == Shell::FilePrint || info.shell_command == Shell::FilePrintTo;
  // Without a print command, or with one but no file, the verb is left as HandOffRequest sets it;
  // only a print with a file is sent as Print.
  if (!print || request.path.empty()) return request;
  request.verb = HandOffRequest::Verb::Print;
  // A print-to with no printer name is sent as a plain Print, so the receiving program uses its
  // current printer.
  if (info.shell_command == Shell::FilePrintTo && !info.printer_name.empty()) {
    request.verb = HandOffRequest::Verb::PrintTo;
    request.printer_name = info.printer_name;
    request.driver_name = info.driver_name;
    request.port_name = info.port_name;
  }
  return request;
}

// The file dialog filter of a template: "Tolvane Files (*.cr)".
QString FilterOf(const CMultiDocTemplate& t) { return Latin1(t.Strings().filter_name); }

// Save As: the file dialog of the document's kind. A name typed without an extension
// gets the kind's own, and the name proposed for a new document already carries it.
std::string ChooseSavePath(Document& doc) {
  QString filter;
  QString ext;
  if (CMultiDocTemplate* t = doc.GetDocTemplate()) {
    filter = FilterOf(*t);
    ext = Latin1(t->Strings().filter_ext);
  }
  // A saved document starts in its own folder under its own name.
  QString proposed = doc.GetPathName().empty() ? Latin1(doc.GetTitle()) : QFile::decodeName(doc.GetPathName().c_str());
  // The check ignores case: with an extension of ".abc", "plant.ABC" stays as it is, while "plant"
  // becomes "plant.abc".
  if (!ext.isEmpty() && !proposed.endsWith(ext, Qt::CaseInsensitive)) proposed += ext;
  QFileDialog dialog(MainWindowWidget(), QStringLiteral("Save As"), proposed, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // setDefaultSuffix takes the extension without its dot, and the dialog adds it to a name the
  // user types without one.
  if (ext.startsWith(QLatin1Char('.'))) dialog.setDefaultSuffix(ext.mid(1));
  // Cancel, or no selection, gives an empty string, which stands for no choice made.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace

// The application object that code without a reference to it reaches through Current().
CTolvaneApp* CTolvaneApp::current_ = nullptr;

// The most recently constructed object becomes the current one.
CTolvaneApp::CTolvaneApp() { current_ = this; }

CTolvaneApp::~CTolvaneApp() {
  // Tears the setup down if main has not done so already, so the process-wide hooks do not outlive
  // the object.
  if (initialised_) ExitInstance();
  // Only the current object clears the pointer, so destroying an older object leaves a newer one
  // reachable.
  if (current_ == this) current_ = nullptr;
}

CTolvaneApp* CTolvaneApp::Current() { return current_; }

// Before InitInstance creates profile_, this falls back to the global profile.
Profile& CTolvaneApp::AppProfile() { return profile_ ? *profile_ : GetProfile(); }

bool CTolvaneApp::InitInstance(const QStringList& args, const AppStartOptions& options) {
  std::vector<std::string> plain;
  for (const QString& a : args) plain.push_back(a.toLocal8Bit().toStdString());
  // Arguments are converted with the local 8-bit encoding, the same one used for file names
  // throughout this file.
  cmd_info_ = ParseCommandLine(plain);

  // A second start hands its request to the first and ends.
  single_instance_ = new SingleInstance(
      options.instance_socket.isEmpty() ? SingleInstance::DefaultServerName() : options.instance_socket, this);
  // The hand-off is tried before anything else is set up. A second start that succeeds therefore
  // touches no windows, fonts or settings. It returns false with exit code 0, so main skips the
  // event loop.
  if (single_instance_->HandOff(HandOffOf(cmd_info_))) {
    exit_code_ = 0;
    return false;
  }
  // The result is not checked: without a listener the program still runs.
  single_instance_->Listen();
  connect(single_instance_, &SingleInstance::requestHandedOff, this, &CTolvaneApp::OnHandOff);

  // How the desktop knows the program's windows: its entry ("tolvane.desktop") and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("tolvane"));
  QApplication::setWindowIcon(ProgramIcon());

  // A peer that closes a socket must not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  // Exit code 3 marks literals that failed to load, distinct from 1 for a file that could not be
  // opened or printed.
  if (!InitLiterals()) {
    exit_code_ = 3;
    return false;
  }
  fonts_.Add(options.font_folder.isEmpty() ? QCoreApplication::applicationDirPath() : options.font_folder);

  // The profile must exist before recent_files_.Load and before the options dialog below, since
  // both read it.
  profile_ = options.settings_file.isEmpty() ? std::make_unique<SettingsProfile>()
                                             : std::make_unique<SettingsProfile>(options.settings_file.toStdString());
  SetProfile(profile_.get());
  recent_files_.Load(*profile_);

  auto config = std::make_unique<CPowerDocTemplate>(
      kConfigTypeId, kConfigDocString, [] { return std::make_unique<CTolvaneDoc>(); },
      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* { return new CMainFrame(t, d); });
  // A raw pointer kept for direct access, while templates_ owns the template. ExitInstance clears
  // templates_ and then this pointer.
  m_pConfigTemplate = config.get();
  AddDocTemplate(std::move(config));
  AddDocTemplate(std::make_unique<CPowerDocTemplate>(
      kReportTypeId, kReportDocString, [] { return std::make_unique<CReport>(); }, ViewFrame(NewReportView)));
  AddDocTemplate(std::make_unique<CPowerDocTemplate>(
      kTranslationTypeId, kTranslationDocString, [] { return std::make_unique<CTranslation>(); },
      ViewFrame([]() -> QWidget* { return new CTransView; })));
  AddDocTemplate(std::make_unique<CPowerDocTemplate>(
      kEquationTypeId, kEquationDocString, [] { return std::make_unique<CEquationDoc>(); },
      ViewFrame([]() -> QWidget* { return new CEquationView; })));
  AddDocTemplate(std::make_unique<CPowerDocTemplate>(
      kDatabaseTypeId, kDatabaseDocString, [] { return std::make_unique<CDatabase>(); },
      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* {
        auto* frame = new CDocFrame(t, d);
        frame->SetClientFactory([](CDocFrame& f) { return new CDatabaseView(&f); });
        return frame;
      }));
  AddDocTemplate(std::make_unique<CPowerDocTemplate>(
      kDisplayTypeId, kDisplayDocString, [] { return std::make_unique<CDisplay>(); }, ViewFrame(NewDisplayView)));
  // The terminal template has no document factory. OnTerminalEmulator makes its frames over an
  // existing configuration document.
  auto terminal = std::make_unique<CMultiDocTemplate>(
      kTerminalTypeId, kTerminalDocString, nullptr,
      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* { return new CEmulatorFrame(t, d); }, false);
  m_pTerminalTemplate = terminal.get();
  AddDocTemplate(std::move(terminal));

  // These hooks are process-wide; each one is reset in ExitInstance.
  SetFrameHost(this);
  transfer_host_ = std::make_unique<AppDesignerTransferHost>(*this);
  SetDesignerTransferHost(transfer_host_.get());  // the designers reach a controller through it
  SetDocumentChangedHook([this](Document&) { UpdateAllFrames(); });
  SetSavePathChooser(ChooseSavePath);
  // A save puts the file on the recent list and refreshes every frame's commands, so the File
  // menu's numbered entries can show it.
  SetDocumentSavedHook([this](Document& doc) {
    AddToRecentFiles(doc.GetPathName());
    UpdateAllFrames();
  });
  InstallQtSessionUi();  // the device session's windows
  // The document's commands that need the file transfer.
  SetSessionCommand(device_cmd::kUpgradeFirmware, {[](DeviceSession& d) { OnUpgradeFirmware(d); }, nullptr});
  SetSessionCommand(device_cmd::kCheckForUpdates,
                    {[](DeviceSession& d) { OnCheckForUpdates(d); }, [this] { return m_bUpdateCheck; }});
  SetLinkWait(&link_wait_);  // the ports wait in the event loop: the windows stay alive
  qApp->installEventFilter(this);
  initialised_ = true;

  // Created after the profile is installed, because its constructor reads the settings. It is then
  // reused for every showing.
  m_pOptionsDlg = std::make_unique<CAppOptionsDlg>(*profile_);

  // Embedding and automation have no meaning here: the program ends at once.
  if (cmd_info_.run_embedded || cmd_info_.run_automated) return false;

  if (!ProcessShellCommand()) {
    // A file named on the command line that cannot be opened ends the program.
    using Shell = CommandLineInfo::Shell;
    // Only a failed FileNew or FileOpen sets code 1 here. Print commands set their own code in
    // ProcessShellCommand, and the commands with no meaning on this platform leave it unchanged.
    if (cmd_info_.shell_command == Shell::FileNew || cmd_info_.shell_command == Shell::FileOpen) exit_code_ = 1;
    return false;
  }

  // If the shell command left no main window, the program ends instead of running an empty loop.
  if (!MainWindowWidget()) return false;  // nothing to show and no one to serve
  ShowMainWindow();
  user_control_ = true;  // a shell print sent to this program leaves its windows open
  m_bUpdateCheck = false;

  InternetSessionSettings net;
  // One timeout serves both connecting and receiving.
  net.connect_timeout_ms = m_nNetTimeout;
  net.receive_timeout_ms = m_nNetTimeout;
  std::string error;
  m_pInternetSession = InternetSession::Create(net, &error);
  // A failed session is reported but does not stop the program; SetInternetSession then receives
  // null.
  if (!m_pInternetSession) ShowMessage("Error initializing network connection", MsgButtons::Ok, MsgIcon::Error);
  SetInternetSession(m_pInternetSession.get());
  return true;
}

int CTolvaneApp::ExitInstance() {
  // initialised_ is cleared first, so a second call, such as the destructor's after main's, only
  // returns the exit code.
  if (!initialised_) return exit_code_;
  initialised_ = false;
  // The filter is removed first, so no key press reaches this object while the frames are being
  // torn down.
  qApp->removeEventFilter(this);
  // Frames first: they refer to the documents the templates own.
  for (CDocFrame* f : CDocFrame::AllFrames()) delete f;
  templates_.clear();
  m_pConfigTemplate = nullptr;
  // Each global is cleared only if it still points at this object's own, so one installed by
  // something else in the meantime is left alone.
  if (GetInternetSession() == m_pInternetSession.get()) SetInternetSession(nullptr);
  m_pTerminalTemplate = nullptr;
  // The session is released only after the global pointer to it has been cleared.
  m_pInternetSession.reset();
  SetSessionCommand(device_cmd::kUpgradeFirmware, {});
  SetSessionCommand(device_cmd::kCheckForUpdates, {});
  fonts_.Remove();
  m_pOptionsDlg.reset();
  SetDocumentChangedHook(nullptr);
  SetDocumentSavedHook(nullptr);
  SetSavePathChooser(nullptr);
  SetSessionUi(nullptr);
  if (&GetLinkWait() == &link_wait_) SetLinkWait(nullptr);
  link_wait_.Clear();
  if (GetFrameHost() == this) SetFrameHost(nullptr);
  if (GetDesignerTransferHost() == transfer_host_.get()) SetDesignerTransferHost(nullptr);
  transfer_host_.reset();
  // The global profile goes last, after everything that could read it; profile_ itself lives on
  // with the object.
  if (&GetProfile() == profile_.get()) SetProfile(nullptr);
  return exit_code_;
}

void CTolvaneApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> doc_template) {
  templates_.push_back(std::move(doc_template));
}

// The first match wins. Null for an id that no template has tells the New commands that their kind
// is not registered.
CMultiDocTemplate* CTolvaneApp::FindTemplate(int resource_id) const {
  for (const auto& t : templates_)
    if (t->ResourceId() == resource_id) return t.get();
  return nullptr;
}

bool CTolvaneApp::ProcessShellCommand() {
  using Shell = CommandLineInfo::Shell;
  switch (cmd_info_.shell_command) {
    case Shell::FileNew:
      // FileNew and FileOpen count as done when they yield a document.
      return OnFileNew() != nullptr;
    case Shell::FileOpen:
      return OpenDocumentFile(cmd_info_.file_name) != nullptr;
    case Shell::FilePrintTo:
    case Shell::FilePrint: {
      ShellCommand target;
      target.verb = cmd_info_.shell_command == Shell::FilePrintTo ? ShellCommand::Verb::PrintTo
                                                                  : ShellCommand::Verb::Print;
      target.file_name = cmd_info_.file_name;
      target.printer_name = cmd_info_.printer_name;
      target.driver_name = cmd_info_.driver_name;
      target.port_name = cmd_info_.port_name;
      // A failed print sets exit code 1, which main returns because the event loop never runs.
      if (!PrintFile(target)) exit_code_ = 1;
      return false;  // printed from the command line: the program ends
    }
    case Shell::FileDDE:
    case Shell::AppRegister:
    case Shell::AppUnregister:
    case Shell::FileNothing:
      // No shell registration or DDE conversation exists on this platform.
      return false;
  }
  return false;
}

bool CTolvaneApp::PrintFile(const ShellCommand& target) {
  // A printer named by the shell serves this job only; the user's own choice stays.
  ApplicationPrinterScope keep_users_printer;
  if (target.verb == ShellCommand::Verb::PrintTo) {
    print_target_ = target;
    // The printer named is the one used; one that is not installed prints nothing.
    if (!SelectApplicationPrinter(target.printer_name)) return false;
  }
  // These two counts, taken before opening, tell afterwards whether this call opened the document,
  // and so must close it, and whether any print job failed meanwhile.
  const int before = GetOpenDocumentCount();
  const unsigned failed_before = FailedPrintJobs();
  Document* doc = OpenDocumentFile(target.file_name, false);
  if (!doc) return false;
  bool printed = false;
  for (CDocFrame* f : CDocFrame::AllFrames()) {
    if (f->GetActiveDocument() == doc) {
      // The print goes through the frame that shows the document, as its direct-print command. A
      // document with no frame leaves printed false.
      printed = f->RouteCommand(cmd::kFilePrintDirect);
      break;
    }
  }
  // If the file was already open, the count does not grow and the user's document stays open.
  if (GetOpenDocumentCount() > before) {
    if (CMultiDocTemplate* t = doc->GetDocTemplate()) t->CloseDocument(doc);
  }
  // Success needs the command routed and no new failed job. For example, 4 failed jobs before and
  // 5 after means the print failed even though the command ran.
  return printed && FailedPrintJobs() == failed_before;
}

void CTolvaneApp::ShowMainWindow() {
  if (QWidget* w = MainWindowWidget()) {
    w->show();
    w->raise();
    w->activateWindow();
  }
}

void CTolvaneApp::UpdateAllFrames() {
  for (CDocFrame* f : CDocFrame::AllFrames()) f->UpdateCommands();
}

int CTolvaneApp::GetOpenDocumentCount() {
  int n = 0;
  for (const auto& t : templates_)
    if (t->Counted()) n += static_cast<int>(t->Documents().size());
  return n;
}

int CTolvaneApp::DeviceDocumentCount() {
  // Counts configuration documents only, the kind a designer's transfer can use.
  return m_pConfigTemplate ? static_cast<int>(m_pConfigTemplate->Documents().size()) : 0;
}

void CTolvaneApp::CloseAllDocumentsAndExit() {
  for (const auto& t : templates_) {
    // Iterates a copy, since closing a document changes the template's own list.
    std::vector<Document*> docs = t->Documents();
    for (Document* d : docs) t->CloseDocument(d);
  }
  // main connects this signal, queued, to QApplication::exit, so the loop ends only after this
  // handler returns.
  emit exitRequested(0);
}

Document* CTolvaneApp::OpenDocumentFile(const std::string& path, bool make_visible) {
  // Open documents are compared by absolute path, so "plant" and "./plant" find the same document
  // instead of opening it twice.
  std::string absolute = AbsolutePath(path);
  for (const auto& t : templates_) {
    for (Document* d : t->Documents()) {
      if (d->GetPathName() == absolute) {
        for (CDocFrame* f : CDocFrame::AllFrames()) {
          // With make_visible false, as PrintFile asks, nothing is shown. Otherwise every frame of
          // the document is raised, and the last one becomes the main window.
          if (f->GetActiveDocument() == d && make_visible) {
            f->show();
            f->raise();
            f->activateWindow();
            SetMainWindowWidget(f);
          }
        }
        return d;
      }
    }
  }
  // The first template in registration order whose extension matches is chosen. A file no template
  // claims goes to the configuration template, and fails only if that template is absent.
  CMultiDocTemplate* chosen = m_pConfigTemplate;
  for (const auto& t : templates_)
    if (t->MatchesExtension(absolute)) {
      chosen = t.get();
      break;
    }
  if (!chosen) return nullptr;
  Document* doc = chosen->OpenDocumentFile(absolute, make_visible);
  // Only a successful open joins the recent list, but the frames update either way.
  if (doc) AddToRecentFiles(absolute);
  UpdateAllFrames();
  return doc;
}

void CTolvaneApp::AddToRecentFiles(const std::string& path) {
  recent_files_.Add(path);
  recent_files_.Save(AppProfile());
}

Document* CTolvaneApp::OnFileNew() {
  if (!m_pConfigTemplate) return nullptr;
  // An empty path asks the configuration template for a new untitled document.
  Document* doc = m_pConfigTemplate->OpenDocumentFile(std::string());
  UpdateAllFrames();
  return doc;
}

void CTolvaneApp::OnFileOpen() {
  QStringList filters;
  for (const auto& t : templates_)
    if (!t->Strings().filter_name.empty()) filters << FilterOf(*t);
  // Each kind with a filter adds one entry, in registration order, and All Files comes last; ";;"
  // is the separator QFileDialog expects between filters.
  filters << QStringLiteral("All Files (*)");
  QString path = QFileDialog::getOpenFileName(MainWindowWidget(), QStringLiteral("Open"), QString(),
                                              filters.join(QStringLiteral(";;")));
  if (!path.isEmpty()) OpenDocumentFile(path.toLocal8Bit().toStdString());
}

void CTolvaneApp::OnAppOptions() {
  if (!m_pOptionsDlg) return;
  // The dialog lives as long as the program but belongs, while it is shown, to the frame
  // it was opened from: it stays above that frame and goes with it.
  QPointer<CAppOptionsDlg> dialog = m_pOptionsDlg.get();
  dialog->setParent(MainWindowWidget(), dialog->windowFlags());
  const bool ok = dialog->exec() == QDialog::Accepted;
  if (!dialog) {
    // Its frame went while it was open and took the dialog along; the options read back.
    (void)m_pOptionsDlg.release();
    m_pOptionsDlg = std::make_unique<CAppOptionsDlg>(AppProfile());
    return;
  }
  // Detached again, so the dialog outlives the frame it was shown over.
  dialog->setParent(nullptr, dialog->windowFlags());
  if (!ok) return;
  // After OK, the open configuration documents refresh so that they follow the new options.
  if (m_pConfigTemplate) m_pConfigTemplate->UpdateAllDocuments();
  // The card lists show their texts in the code page that the options choose.
  if (auto* cards = dynamic_cast<CPowerDocTemplate*>(FindTemplate(kDatabaseTypeId))) cards->UpdateAllDocuments();
}

void CTolvaneApp::OnAppAbout() {
  CAboutDlg about(MainWindowWidget());
  about.exec();
}

void CTolvaneApp::OnHelp() { ShowContextHelp(FindContextHelpId(QApplication::focusWidget())); }

bool CTolvaneApp::OnDDECommand(const std::string& command) {
  std::optional<ShellCommand> parsed = ParseDdeCommand(command);
  // An unparsed command returns false, telling the caller it was not handled.
  if (!parsed) return false;
  switch (parsed->verb) {
    case ShellCommand::Verb::Open:
      OpenDocumentFile(parsed->file_name);
      ShowMainWindow();
      user_control_ = true;
      break;
    case ShellCommand::Verb::PrintTo:
    case ShellCommand::Verb::Print:
      PrintFile(*parsed);
      if (!user_control_) {
        // Started only to print: close the main window once this command is done.
        if (auto* main = qobject_cast<CDocFrame*>(MainWindowWidget()))
          QMetaObject::invokeMethod(main, &CDocFrame::close, Qt::QueuedConnection);
        else if (GetOpenDocumentCount() == 0) emit exitRequested(0);
      }
      break;
  }
  return true;
}

void CTolvaneApp::OnHandOff(const HandOffRequest& request) {
  if (request.verb == HandOffRequest::Verb::Open) {
    // An open with no path makes a new document, as a second start without a file asks.
    if (request.path.empty()) OnFileNew();
    else OpenDocumentFile(request.path);
    ShowMainWindow();
    return;
  }
  // Printed as the shell's print commands print: a file that was not open is closed again.
  ShellCommand target;
  target.verb = request.verb == HandOffRequest::Verb::PrintTo ? ShellCommand::Verb::PrintTo : ShellCommand::Verb::Print;
  target.file_name = request.path;
  target.printer_name = request.printer_name;
  target.driver_name = request.driver_name;
  target.port_name = request.port_name;
  // PrintFile closes a file that was not open before. Unlike OnDDECommand, nothing here closes the
  // main window.
  PrintFile(target);
}

void CTolvaneApp::OnTerminalEmulator(CTolvaneDoc& doc) {
  // One emulator frame per document: a second request raises the existing frame.
  if (CEmulatorFrame* frame = FindEmulatorFrame(doc)) {
    frame->show();
    frame->raise();
    frame->activateWindow();
    return;
  }
  if (!m_pTerminalTemplate) return;
  // The frame is made over the configuration document itself, because the terminal template makes
  // no document of its own.
  if (CDocFrame* frame = m_pTerminalTemplate->CreateNewFrame(doc)) frame->InitialUpdateFrame(true);
}

CTolvaneDoc* CTolvaneApp::ChooseDeviceDocument() {
  if (!m_pConfigTemplate) return nullptr;
  const std::vector<Document*>& docs = m_pConfigTemplate->Documents();
  if (docs.empty()) return nullptr;
  // With a single document, no dialog is shown.
  if (docs.size() == 1) return static_cast<CTolvaneDoc*>(docs.front());
  std::vector<std::string> rows;
  for (Document* d : docs) {
    auto* doc = static_cast<CTolvaneDoc*>(d);
    // The document's port text is refreshed before it goes into the row.
    FormatPortText(doc->m_nCommPort, doc->m_szPortText);
    rows.push_back(FormatDeviceChoiceRow(doc->GetTitle(), doc->m_szPortText, doc->m_dwAddress));
  }
  int selected = -1;
  // row_chooser, when set, takes the dialog's place and returns the chosen row, or a negative
  // number for none.
  if (row_chooser) {
    selected = row_chooser(rows);
  } else {
    CStringArrayDialog dialog(&rows, MainWindowWidget());
    if (dialog.exec() == QDialog::Accepted) selected = dialog.m_nSelected;
  }
  // Any index outside the rows gives no document, including -1 left by a cancelled dialog.
  if (selected < 0 || selected >= static_cast<int>(docs.size())) return nullptr;
  return static_cast<CTolvaneDoc*>(docs[static_cast<std::size_t>(selected)]);
}

bool CTolvaneApp::OnUpdateCommand(CmdUI& ui) {
  int id = ui.id;
  // Eight recent-file ids follow kFileMru1, and entry i is enabled only while the list has more
  // than i files. With 3 files, kFileMru1 to kFileMru1 + 2 are enabled.
  if (id >= cmd::kFileMru1 && id < cmd::kFileMru1 + 8) {
    ui.Enable(static_cast<std::size_t>(id - cmd::kFileMru1) < recent_files_.Entries().size());
    return true;
  }
  if (const NewCommand* n = FindNewCommand(id)) {
    ui.Enable(FindTemplate(n->template_id) != nullptr);
    return true;
  }
  switch (id) {
    case cmd::kFileNew:
    case cmd::kFileOpen:
    case cmd::kFilePrintSetup:
    case cmd::kAppOptions:
    case cmd::kAppAbout:
    case cmd::kAppExit:
    case cmd::kHelp:
    case cmd::kHelpFinder:
      ui.Enable();
      return true;
    default:
      return false;
  }
}

bool CTolvaneApp::OnCommand(int id) {
  if (id >= cmd::kFileMru1 && id < cmd::kFileMru1 + 8) {
    std::size_t index = static_cast<std::size_t>(id - cmd::kFileMru1);
    // An id past the end of the list is still treated as handled, doing nothing.
    if (index >= recent_files_.Entries().size()) return true;
    std::string path = recent_files_.Entries()[index];
    // A recent file that no longer opens is dropped from the list and the list is saved, so it
    // leaves the menu.
    if (!OpenDocumentFile(path)) {
      recent_files_.Remove(index);
      recent_files_.Save(AppProfile());
      UpdateAllFrames();
    }
    return true;
  }
  if (const NewCommand* n = FindNewCommand(id)) {
    if (CMultiDocTemplate* t = FindTemplate(n->template_id)) {
      // Opens a new untitled document of that kind. An unregistered kind does nothing, but the
      // command still counts as handled.
      t->OpenDocumentFile(std::string());
      UpdateAllFrames();
    }
    return true;
  }
  switch (id) {
    case cmd::kFileNew: OnFileNew(); return true;
    case cmd::kFileOpen: OnFileOpen(); return true;
    case cmd::kFilePrintSetup: {
      // The dialog edits the application printer directly, so the page setup holds for later
      // prints.
      QPageSetupDialog dialog(&ApplicationPrinter(), MainWindowWidget());
      dialog.exec();
      return true;
    }
    case cmd::kAppOptions: OnAppOptions(); return true;
    case cmd::kAppAbout: OnAppAbout(); return true;
    case cmd::kHelp:
    case cmd::kHelpFinder: OnHelp(); return true;
    case cmd::kAppExit: {
      // A busy document refuses before any other is asked to save its changes.
      for (const auto& t : templates_)
        for (Document* d : t->Documents())
          if (d->IsBusy()) {
            // Only the first busy document found is told, and the exit stops there with no
            // document asked to save.
            d->RefuseCloseWhileBusy();
            return true;
          }
      for (const auto& t : templates_) {
        // A document whose changes the user will not let go refuses too.
        for (Document* d : std::vector<Document*>(t->Documents()))
          if (!d->CanCloseFrame()) return true;
      }
      CloseAllDocumentsAndExit();
      return true;
    }
    default:
      return false;
  }
}

bool CTolvaneApp::eventFilter(QObject* watched, QEvent* event) {
  // F1 anywhere, dialogs included, shows the help of the focused window.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain F1 counts: F1 with Shift, Ctrl or any other modifier passes through.
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      // The key goes to the focused window, whose help is wanted.
      ShowContextHelp(FindContextHelpId(static_cast<QWidget*>(watched)));
      // Returning true consumes the key, so the focused widget never sees F1 itself.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void CTolvaneApp::BuildMenus(CDocFrame& frame) {
  QMenuBar* bar = frame.menuBar();
  // The configuration frame is recognised by its template pointer, the other kinds by resource id.
  bool config = &frame.Template() == m_pConfigTemplate;
  bool database = frame.Template().ResourceId() == kDatabaseTypeId;
  bool equation = frame.Template().ResourceId() == kEquationTypeId;
  bool report = frame.Template().ResourceId() == kReportTypeId;
  bool display = frame.Template().ResourceId() == kDisplayTypeId;
  bool translation = frame.Template().ResourceId() == kTranslationTypeId;

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  QMenu* file_new = file->addMenu(QStringLiteral("&New"));
  frame.AddCommand(file_new, cmd::kFileNew, QStringLiteral("&Corrant.net Data File "),
                   QKeySequence(Qt::CTRL | Qt::Key_N));
  for (const NewCommand& n : kNewCommands)
    if (FindTemplate(n.template_id)) frame.AddCommand(file_new, n.id, QString::fromLatin1(n.text));
  frame.AddCommand(file, cmd::kFileOpen, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  frame.AddCommand(file, cmd::kFileClose, QStringLiteral("&Close"));
  frame.AddCommand(file, cmd::kFileSave, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  frame.AddCommand(file, cmd::kFileSaveAs, QStringLiteral("Save &As..."));
  file->addSeparator();
  frame.AddCommand(file, cmd::kFilePrint, QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  frame.AddCommand(file, cmd::kFilePrintPreview, QStringLiteral("Print Pre&view"));
  frame.AddCommand(file, cmd::kFilePrintSetup, QStringLiteral("P&rint Setup..."));
  file->addSeparator();
  std::vector<QAction*> recent;
  // Eight recent entries are created up front with no text. The connection below shows, names or
  // hides them each time the frame updates its commands.
  for (int i = 0; i < 8; ++i) recent.push_back(frame.AddCommand(file, cmd::kFileMru1 + i, QString()));
  file->addSeparator();
  frame.AddCommand(file, cmd::kAppExit, QStringLiteral("E&xit"));
  connect(&frame, &CDocFrame::commandsUpdated, &frame, [this, recent] {
    const auto& entries = recent_files_.Entries();
    for (std::size_t i = 0; i < recent.size(); ++i) {
      bool used = i < entries.size();
      recent[i]->setVisible(used);
      if (used)
        recent[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(QFile::decodeName(entries[i].c_str())).fileName()));
    }
  });

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  if (database) {
    // The card list deletes with the full stop; its cut is the card's deletion.
    frame.AddCommand(edit, cmd::kEditCut, QStringLiteral("&Delete Card"));
    frame.AddCommand(edit, cmd::kEditFind, QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    edit->addSeparator();
    frame.AddCommand(edit, cmd::kReadAll, QStringLiteral("&Read all driver card entries from Corrant.net"));
    frame.AddCommand(edit, cmd::kDumpAll, QStringLiteral("Du&mp driver card database to Corrant.net"));
  } else if (equation) {
    AddEquationCommands(frame, edit);
  } else if (report || display) {
    AddReportMenus(frame, bar, edit, display);
  } else if (translation) {
    AddTranslationMenus(frame, bar, edit);
  } else {
    frame.AddCommand(edit, cmd::kEditCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    frame.AddCommand(edit, cmd::kEditCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    frame.AddCommand(edit, cmd::kEditPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  }

  if (config) {
    // The configuration document's own commands; each is enabled by the document. Each
    // has a letter of its own, so that no key steps from a harmless command onto one
    // that writes the controller: where two texts would share a letter, the command
    // whose text begins with it keeps it (Upgrade's U, Audit's A, Transaction's T and,
    // the earlier of two, Read Selected Folder's R).
    QMenu* device = bar->addMenu(QStringLiteral("&Corrant"));
    struct DeviceCommand {
      int id;
      const char* text;
    };
    // Entries with id 0 become separators.
    static constexpr DeviceCommand kDevice[] = {{150, "&Read Selected Folder"}, {151, "Read A&ll"},
                                                {0, nullptr},
                                                {152, "&Dump Selected Folder"}, {153, "Du&mp All"},
                                                {0, nullptr},
                                                {162, "&Event Log to File..."}, {163, "&Audit Log to File..."},
                                                {164, "&Transaction Log to File..."},
                                                {0, nullptr},
                                                {144, "Retr&y Communications"}, {145, "Go &Offline"},
                                                {143, "Options for this &Corrant..."},
                                                {0, nullptr},
                                                {167, "&Browse Corrant..."}, {148, "&Upgrade Firmware..."},
                                                {32771, "Term&inal Emulator"}};
    for (const DeviceCommand& c : kDevice) {
      if (c.id == 0) device->addSeparator();
      else frame.AddCommand(device, c.id, QString::fromLatin1(c.text),
                            c.id == 32771 ? QKeySequence(Qt::ALT | Qt::Key_F10) : QKeySequence());
    }
  }

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  frame.AddCommand(view, cmd::kViewToolbar, QStringLiteral("&Toolbar"))->setCheckable(true);
  frame.AddCommand(view, cmd::kViewStatusBar, QStringLiteral("&Status Bar"))->setCheckable(true);
  if (config) {
    view->addSeparator();
    // One style at a time, shown with a radio mark.
    auto* styles = new QActionGroup(&frame);
    styles->setExclusive(true);
    for (QAction* a : {frame.AddCommand(view, cmd::kViewLargeIcons, QStringLiteral("Lar&ge Icons")),
                       frame.AddCommand(view, cmd::kViewSmallIcons, QStringLiteral("S&mall Icons")),
                       frame.AddCommand(view, cmd::kViewList, QStringLiteral("&List")),
                       frame.AddCommand(view, cmd::kViewDetails, QStringLiteral("&Details"))}) {
      a->setCheckable(true);
      styles->addAction(a);
    }
    view->addSeparator();
    frame.AddCommand(view, cmd::kViewLineUp, QStringLiteral("Line &Up Icons"));
    frame.AddCommand(view, cmd::kViewByName, QStringLiteral("Sort by &Name"));
  }
  // A translation frame has no General Options entry here.
  if (!translation) {  // a translation has them in its Options menu
    view->addSeparator();
    frame.AddCommand(view, cmd::kAppOptions, QStringLiteral("General &Options..."));
  }

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  frame.AddCommand(help, cmd::kHelpFinder, QStringLiteral("&Help Topics"));
  if (config) {
    // The document runs both.
    frame.AddCommand(help, 168, QStringLiteral("Corrant on the &Web"));
    frame.AddCommand(help, device_cmd::kCheckForUpdates, QStringLiteral("&Check for Updates..."));
  }
  help->addSeparator();
  frame.AddCommand(help, cmd::kAppAbout, QStringLiteral("&About Tolvane for Corrant.net..."));

  // Every menu, submenus included, refreshes the frame's commands just before it opens, so the
  // enabled states and recent entries are current when seen.
  for (QMenu* m : bar->findChildren<QMenu*>())
    connect(m, &QMenu::aboutToShow, &frame, &CDocFrame::UpdateCommands);
}
