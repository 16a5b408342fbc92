// The application object: start-up and shut-down, the document templates, the
// application's commands, the shell's open and print commands, and the services the
// designers use to reach a controller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/command_line.h"
#include "foundation/hand_off.h"
#include "widgets/device_fonts.h"
#include "widgets/doc_frame.h"
#include "foundation/recent_file_list.h"
#include "link/event_loop_wait.h"

class AppDesignerTransferHost;
class CAppOptionsDlg;
class CMultiDocTemplate;
class CPowerDocTemplate;
class CTolvaneDoc;
class Document;
class InternetSession;
class Profile;
class SingleInstance;

// Where start-up finds what the environment gives it; tests point each at their own.
struct AppStartOptions {
  QString settings_file;    // empty: the user's settings
  QString instance_socket;  // empty: SingleInstance::DefaultServerName()
  QString font_folder;      // empty: the program's folder
};

class CTolvaneApp : public QObject, public FrameHost {
  Q_OBJECT
 public:
  CTolvaneApp();
  ~CTolvaneApp() override;
  static CTolvaneApp* Current();

  // True: run the event loop. False: the program ends now with ExitCode().
  bool InitInstance(const QStringList& args, const AppStartOptions& options = {});
  // Shut-down: the internet session, the font files, the options object.
  int ExitInstance();
  int ExitCode() const { return exit_code_; }

  int m_nNetTimeout = 3000;
  bool m_bUpdateCheck = false;
  CPowerDocTemplate* m_pConfigTemplate = nullptr;
  // The terminal's frames: a second window on a configuration document.
  CMultiDocTemplate* m_pTerminalTemplate = nullptr;
  std::unique_ptr<CAppOptionsDlg> m_pOptionsDlg;
  std::unique_ptr<InternetSession> m_pInternetSession;

  void AddDocTemplate(std::unique_ptr<CMultiDocTemplate> doc_template);
  const std::vector<std::unique_ptr<CMultiDocTemplate>>& Templates() const { return templates_; }
  // The template of a document kind by its resource id; null when it is not registered.
  CMultiDocTemplate* FindTemplate(int resource_id) const;
  CommandLineInfo& CmdInfo() { return cmd_info_; }
  RecentFileList& RecentFiles() { return recent_files_; }
  Profile& AppProfile();
  SingleInstance* Instance() const { return single_instance_; }

  // Documents of every kind but the terminal.
  int GetOpenDocumentCount() override;
  int DeviceDocumentCount() override;
  void CloseAllDocumentsAndExit() override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CmdUI& ui) override;
  void BuildMenus(CDocFrame& frame) override;

  // Opens a file with the template of its extension (the configuration's when none
  // matches); a file already open brings its window forward.
  Document* OpenDocumentFile(const std::string& path, bool make_visible = true);
  Document* OnFileNew();
  void OnFileOpen();
  void OnAppOptions();
  void OnAppAbout();
  void OnHelp();
  // The shell's [open("...")], [print("...")] and [printto("...","...","...","...")].
  bool OnDDECommand(const std::string& command);
  // What a second start handed over: open its file (a new configuration document
  // without one), or print it.
  void OnHandOff(const HandOffRequest& request);

  // The document's terminal window, brought forward, or a new one.
  void OnTerminalEmulator(CTolvaneDoc& doc);

  // The one open configuration document, or the one the user picks among several.
  CTolvaneDoc* ChooseDeviceDocument();
  // Picks a row for ChooseDeviceDocument; -1 for none. The list dialog unless set.
  std::function<int(const std::vector<std::string>&)> row_chooser;

  // The printer, driver and port of the last printto command.
  const ShellCommand& PrintTarget() const { return print_target_; }

 signals:
  // The program should end (the last frame closed, Exit).
  void exitRequested(int code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ProcessShellCommand();
  // Opens the file without showing it, prints it directly (on the printer the print-to
  // names) and closes it again unless it was open before. False when anything failed.
  bool PrintFile(const ShellCommand& target);
  void ShowMainWindow();
  void UpdateAllFrames();
  void AddToRecentFiles(const std::string& path);

  static CTolvaneApp* current_;
  std::vector<std::unique_ptr<CMultiDocTemplate>> templates_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<AppDesignerTransferHost> transfer_host_;
  EventLoopWait link_wait_;  // the ports' wait while the program runs
  RecentFileList recent_files_{8};
  CommandLineInfo cmd_info_;
  DeviceFonts fonts_;
  SingleInstance* single_instance_ = nullptr;
  ShellCommand print_target_;
  bool user_control_ = false;
  bool initialised_ = false;
  int exit_code_ = 0;
};
