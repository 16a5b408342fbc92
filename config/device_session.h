// The configuration document's link to its controller: building the link from the port
// number and address, checking whether the controller answers and accepts changes,
// its firmware revision, leaving program mode, the session commands, reading and writing
// program codes (program_code_transfer.cpp) and copying the controller's logs into text
// files (log_transfer.cpp). Everything runs on the user interface thread; while a device
// command runs, its progress window pumps events, so the document refuses a second device
// command and refuses to close until it ends, and until the window of a finished
// transfer is closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/config_document.h"
#include "link/line_hold.h"

class BrenmoorProtocol;
class ComProtocol;
class ComStream;
class EscapeHold;
class ProgressSink;

// Status bar texts of the connection states 0 to 4.
extern const char* const ConnectionStateText[5];

// The maker's web site, opened by its command.
inline constexpr char kMakerWebSite[] = "http://www.corrant.net";

// Reads a reply into a buffer of `bufferSize` characters: a longer text is cut to
// bufferSize - 1, and a failed read leaves it empty. Returns ReadResponse's status.
int ReadBoundedReply(ComProtocol& protocol, std::string& reply, std::size_t bufferSize);

// Commands of the document whose work lies above the model (the firmware upgrade and
// the update check use the file transfer): the program registers them at start-up.
// `enabled`, when set, replaces the document's own rule for the command.
struct SessionCommand {
  std::function<void(class DeviceSession&)> run;
  std::function<bool()> enabled;
};
// An empty command removes the registration.
void SetSessionCommand(int id, SessionCommand command);

class DeviceSession : public ConfigDocument {
 public:
  DeviceSession();
  ~DeviceSession() override;

  // Replaces the protocol object by one built from m_nCommPort and m_dwAddress; none
  // when the settings name no usable protocol.
  void OpenCommLink();
  int CheckConnection(bool skipProgramModeTest) override;
  // The controller's firmware revision, or -1 when it cannot be had or is unknown.
  float GetDeviceRevision();
  bool SendLoCommand() override;
  void DeleteProtocol() override;
  void OnDataFileLoaded() override;

  // Session commands.
  void OnGoOffline();
  void OnRetryCommunications();
  void OnDeviceOptions();
  void OnBrowseDevice();
  void OnVisitWebSite();
  // Reading and writing program codes.
  void OnReadSelectedFolder();
  void OnReadAll();
  void OnDumpSelectedFolder();
  void OnDumpAll();
  // Copying the controller's logs into text files.
  void OnEventLogToFile();
  void OnAuditLogToFile();
  void OnTransactionLogToFile();

  // Command routing: RunDeviceCommand runs a command this class handles (true) and
  // refuses it while another runs or its rule disables it; UpdateDeviceCommand says
  // whether a handled command is enabled.
  static bool HandlesDeviceCommand(int id);
  bool RunDeviceCommand(int id);
  bool DeviceCommandAllowed(int id) const;

  // A device command runs, or the window of one that has ended is still open.
  bool IsDeviceBusy() const { return DeviceCommandRunning() || FinishedWindowOpen(); }
  bool DeviceCommandRunning() const { return busy_ > 0; }
  // Whether the window of a finished command is still open: the command has returned and
  // its line is free, but the document stays busy until the window is closed.
  bool FinishedWindowOpen() const { return finished_->windows > 0; }
  // Whether the document is taking the controller out of program mode ("LO" and the
  // check before it), which no key stops.
  bool LeavingProgramMode() const { return userStop_ && !userStop_->stops_; }
  // The line the link runs on (line_hold.h): the open port's, else the settings'.
  std::string LineKey() const;
  // Whether another document's command holds this document's line.
  bool LineBusyElsewhere() const;
  // The refusal of a command that would use the line while another document's command
  // has it: it names that document.
  std::string LineBusyText() const;
  // Whether a command of this document, or of another on its line, is under way.
  bool LinkBusy() const { return IsDeviceBusy() || LineBusyElsewhere(); }
  // The port's line for the status bar; empty without a link.
  std::string LinkDescription() const;

  std::unique_ptr<BrenmoorProtocol> m_pProtocol;

  // Held by a command that waits on the link with no progress window of its own (a
  // check or an "LO" holds one itself; so do the online edit of a value and a designer's
  // revision query): it is a running command all the same, and the user's Escape
  // (SessionUi::StopOnEscape) ends the wait under way at once; the command then sends
  // nothing more and ends without a word, since the user stopped it (a check as one that
  // got no answer: offline). Only the outermost of nested ones takes the Escape, and none
  // while a ProgressCommand runs.
  class UserStop {
   public:
    // `stops` false: the command is one that must not be left half done (the "LO" that
    // takes the controller out of program mode). It still counts as the running command,
    // so that an Escape meant for it never reaches the command paused under it, but the
    // Escape stops nothing.
    explicit UserStop(DeviceSession& s, bool stops = true);
    ~UserStop();
    UserStop(const UserStop&) = delete;
    UserStop& operator=(const UserStop&) = delete;

    // Whether the user has stopped the command.
    bool Requested() const { return s_.StopRequested(); }

   private:
    friend class DeviceSession;
    // Puts the stop on the link's port, so that its waits end once it is requested; and
    // takes it off again, before the port goes or when the command ends.
    void Arm();
    void Disarm();

    DeviceSession& s_;
    bool stops_ = true;
    bool requested_ = false;
    ComStream* armed_ = nullptr;
    std::function<bool()> saved_;
    std::unique_ptr<EscapeHold> hold_;
  };

  // Held by a command that shows a progress window of its own (a transfer, the firmware
  // upgrade) for its whole run: that window's Cancel and Escape stop it, so a check or an
  // "LO" it runs meanwhile takes no Escape of its own.
  class ProgressCommand {
   public:
    explicit ProgressCommand(DeviceSession& s) : s_(s) { ++s_.progressCommands_; }
    ~ProgressCommand() { --s_.progressCommands_; }
    ProgressCommand(const ProgressCommand&) = delete;
    ProgressCommand& operator=(const ProgressCommand&) = delete;

   private:
    DeviceSession& s_;
  };

 protected:
  // The program's document marks itself modified and names itself here.
  virtual void MarkModified() {}
  virtual std::string SessionTitle() const { return {}; }
  // The document's file; empty for one never saved.
  virtual std::string SessionPathName() const { return {}; }

 private:
  enum class Transfer { ReadSelectedFolder, ReadAll, DumpSelectedFolder, DumpAll };
  enum class WalkEnd { Complete, Stopped };
  struct Span;
  struct EntryLog;
  // How reading one log entry ended.
  enum class EntryEnd { Read, Rejected, LinkFailed, Cancelled };

  void RunTransfer(Transfer kind);
  // Before a check on a new link: state 1 and no known revision.
  void ForgetController();
  WalkEnd ReadRecords(Transfer kind, const Span& span, ProgressSink& progress);
  WalkEnd DumpRecords(Transfer kind, const Span& span, ProgressSink& progress);
  void RetrieveEntryLog(const EntryLog& log);
  EntryEnd RequestEntry(const std::string& command, std::string& reply);
  EntryEnd ReadTransaction(std::uint32_t sequence, std::string& lines, ProgressSink& progress);

  // Outlives the session, so that a window left open can tell it has gone.
  struct Finished {
    int windows = 0;
    bool alive = true;
  };
  // Holds the session busy, without its line, for the life of a finished command's window.
  class FinishedWindowHold;

  // Whether the user has stopped the command under way (UserStop).
  bool StopRequested() const;

  int busy_ = 0;
  int progressCommands_ = 0;
  UserStop* userStop_ = nullptr;  // the outermost one under way
  std::shared_ptr<Finished> finished_ = std::make_shared<Finished>();
  friend class DeviceBusyScope;
};

// Holds a document busy with a device command for the life of the object, so that no
// other device command starts and the document does not close while this one pumps
// events, and holds the document's line, so that no other document's command uses it
// meanwhile. A null session holds nothing.
class DeviceBusyScope {
 public:
  explicit DeviceBusyScope(DeviceSession* s) : s_(s), line_(s ? s->LineKey() : std::string(), s) {
    if (s_) ++s_->busy_;
  }
  ~DeviceBusyScope() {
    if (s_) --s_->busy_;
  }
  DeviceBusyScope(const DeviceBusyScope&) = delete;
  DeviceBusyScope& operator=(const DeviceBusyScope&) = delete;

 private:
  DeviceSession* s_;
  LineHold line_;
};
