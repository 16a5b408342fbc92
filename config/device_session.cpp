#include "config/device_session.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "foundation/message_service.h"
#include "foundation/profile.h"
#include "config/comm_link.h"
#include "config/device_commands.h"
#include "config/device_revision.h"
#include "config/program_code_commands.h"
#include "config/reply_text.h"
#include "config/session_ui.h"
#include "dictionary/c_locale.h"
#include "link/com_protocol.h"
#include "link/ip_address.h"
#include "link/port_status.h"
#include "link/serial_port.h"

const char* const ConnectionStateText[5] = {" ? Comm ", " Offline  ", " *READ ONLY* ", " *ONLINE/ARM* ",
                                            " *ONLINE* "};

namespace {

// The connection probe reads program code 111 of the system folder, a one-digit option.
constexpr char kProbeCommand[] = "PV SY 111";
constexpr std::size_t kProbeReplyBuffer = 40;
constexpr std::size_t kRevisionReplyBuffer = 60;
constexpr std::size_t kLogoutReplyBuffer = 32;
constexpr char kReady[] = "Ready";

// The sessions that exist, so that the holder of a line can be named.
std::vector<const DeviceSession*>& LiveSessions() {
  static std::vector<const DeviceSession*> sessions;
  return sessions;
}

}  // namespace

int ReadBoundedReply(ComProtocol& protocol, std::string& reply, std::size_t bufferSize) {
  reply.clear();
  const int status = protocol.ReadResponse(reply);
  if (status != port_status::kOk) reply.clear();
  else if (bufferSize > 0 && reply.size() >= bufferSize) reply.resize(bufferSize - 1);
  return status;
}

DeviceSession::UserStop::UserStop(DeviceSession& s, bool stops) : s_(s), stops_(stops) {
  if (s.userStop_ || s.progressCommands_ > 0) return;
  s.userStop_ = this;
  hold_ = GetSessionUi().StopOnEscape(s, [this] { requested_ = stops_; });
  if (stops_) Arm();
}

DeviceSession::UserStop::~UserStop() {
  if (s_.userStop_ != this) return;
  Disarm();
  s_.userStop_ = nullptr;
}

void DeviceSession::UserStop::Arm() {
  armed_ = s_.m_pProtocol ? s_.m_pProtocol->Stream() : nullptr;
  if (armed_) saved_ = std::exchange(armed_->m_cancelled, [this] { return requested_; });
}

void DeviceSession::UserStop::Disarm() {
  if (armed_) armed_->m_cancelled = std::move(saved_);
  armed_ = nullptr;
  saved_ = nullptr;
}

bool DeviceSession::StopRequested() const { return userStop_ && userStop_->requested_; }

DeviceSession::DeviceSession() { LiveSessions().push_back(this); }

DeviceSession::~DeviceSession() {
  finished_->alive = false;
  auto& live = LiveSessions();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void DeviceSession::OpenCommLink() {
  WaitCursor wait;
  // The old link goes first: a serial port is shared by COM number.
  DeviceSession::DeleteProtocol();
  m_pProtocol = BuildCommLink(PlanCommLink(m_nCommPort, m_dwAddress, GetProfile()));
  if (userStop_) userStop_->Arm();  // the user's stop ends the new port's waits too
}

void DeviceSession::DeleteProtocol() {
  if (userStop_) userStop_->Disarm();
  m_pProtocol.reset();
}

void DeviceSession::ForgetController() {
  // What was known of the old controller must not carry over to a new link: the check
  // that follows starts from "no answer" and asks the revision anew.
  ConnectionState = 1;
  m_fDeviceRevision = -1.0f;
}

void DeviceSession::OnDataFileLoaded() {
  ForgetController();
  // A port the file names that no link can use, or a serial unit address of more than two
  // digits: say so rather than going quietly offline.
  if (m_nCommPort < 0 || m_nCommPort > kMaxComPort)
    ShowMessage(FormatC("The port number %d in this file is out of range (0 for TCP/IP, 1 - %d for a COM port); the "
                        "controller cannot be reached until a port is chosen in the communications options.",
                        m_nCommPort, kMaxComPort));
  else if (m_nCommPort != 0 && (m_dwAddress & 0xFF) > kMaxUnitAddress)
    ShowMessage(FormatC("The unit address %u in this file is out of range (0 - %d); the controller cannot be "
                        "reached until it is changed in the communications options.",
                        static_cast<unsigned>(m_dwAddress & 0xFF), kMaxUnitAddress));
  ConfigDocument::OnDataFileLoaded();
}

int DeviceSession::CheckConnection(bool skipProgramModeTest) {
  SessionUi& ui = GetSessionUi();
  // Another document's exchange is under way on the line: nothing goes out, and the state
  // stays as it was.
  if (LineBusyElsewhere()) {
    ui.SetStatusText(*this, kLineBusyMessage);
    return ConnectionState;
  }
  DeviceBusyScope busy(this);
  UserStop stop(*this);
  WaitCursor wait;
  ui.SetStatusText(*this, "Attempting to contact Corrant.net...");
  if (m_pProtocol && m_pProtocol->Stream()) m_pProtocol->Stream()->CloseIfHungUp();
  if (!m_pProtocol || !m_pProtocol->Stream() || m_pProtocol->Stream()->m_nState < 1) OpenCommLink();
  auto settle = [&](int state) {
    ui.SetStatusText(*this, kReady);
    ConnectionState = state;
    return state;
  };
  if (!m_pProtocol) return settle(0);
  if (!m_pProtocol->SendCommand(kProbeCommand)) return settle(1);
  ui.SetStatusText(*this, "Attempting to contact Corrant.net - waiting for reply...");
  std::string reply;
  if (ReadBoundedReply(*m_pProtocol, reply, kProbeReplyBuffer) != port_status::kOk || StopRequested())
    return settle(1);
  // Only a reply that repeats the probe answers it.
  if (reply.compare(0, sizeof kProbeCommand - 1, kProbeCommand) != 0) return settle(1);
  ui.SetStatusText(*this, kReady);

  if (ConnectionState < 2) {
    ConnectionState = 2;
    const float r = GetDeviceRevision();
    // Stopped while the revision was asked: no word on a revision that never came.
    if (StopRequested()) return settle(1);
    if (r < 0) {
      ShowMessage("Tolvane does not recognize the Corrant.net revision. \n"
                  "Verify Tolvane is the correct version (Check Help|About)");
    } else if (std::fabs(r - PROGRAM_REVISION) > 0.001f) {
      ShowMessage(FormatC("The Corrant.net online is an older revision (Rev %.2f). \n"
                          "Not all Rev %.2f program codes may be supported.",
                          static_cast<double>(r), static_cast<double>(PROGRAM_REVISION)));
    }
  }

  // Program-mode access: write code 111 back with its own value. The reply repeats the
  // probe before the value; without a value there is nothing to write back.
  const std::string_view value = ReplyPayload(reply, kValueReplyOffset);
  if (!skipProgramModeTest && !value.empty()) {
    ui.SetStatusText(*this, "Testing for Program mode access...");
    std::string test = WriteValueCommand("SY", 111, std::string(value));
    std::string answer;
    const bool accepted =
        m_pProtocol->SendCommand(test) && ReadBoundedReply(*m_pProtocol, answer, kProbeReplyBuffer) == port_status::kOk;
    if (StopRequested()) return settle(1);
    if (accepted) ConnectionState = 4;
    ui.SetStatusText(*this, kReady);
  }
  return ConnectionState;
}

float DeviceSession::GetDeviceRevision() {
  if (LineBusyElsewhere()) return -1.0f;
  DeviceBusyScope busy(this);
  if (!m_pProtocol || !m_pProtocol->SendCommand("GP")) return -1.0f;
  std::string reply;
  if (ReadBoundedReply(*m_pProtocol, reply, kRevisionReplyBuffer) != port_status::kOk) return -1.0f;
  const std::optional<uint32_t> crc = ParseRevisionReply(reply);
  const std::optional<float> revision = crc ? LookupRevision(*crc) : std::nullopt;
  if (!revision) return -1.0f;
  m_fDeviceRevision = *revision;
  OnValuesChanged();  // the views show the revision
  return *revision;
}

bool DeviceSession::SendLoCommand() {
  if (LineBusyElsewhere()) return false;
  DeviceBusyScope busy(this);
  // An Escape must not leave the controller in program mode unnoticed: it stops nothing
  // here, neither this nor a command paused under it.
  UserStop stop(*this, false);
  CheckConnection(false);
  if (!m_pProtocol) return false;
  // A read after a failed send would only wait for its time-out.
  if (!m_pProtocol->SendCommand("LO")) return false;
  std::string reply;
  return ReadBoundedReply(*m_pProtocol, reply, kLogoutReplyBuffer) == port_status::kOk;
}

void DeviceSession::OnGoOffline() { ConnectionState = 1; }

void DeviceSession::OnRetryCommunications() {
  ConnectionState = 1;
  CheckConnection(false);
}

void DeviceSession::OnDeviceOptions() {
  int port = m_nCommPort;
  uint32_t address = m_dwAddress;
  if (!GetSessionUi().EditCommSettings(*this, port, address)) return;
  m_nCommPort = port;
  m_dwAddress = address;
  ForgetController();
  DeleteProtocol();
  CheckConnection(false);
  MarkModified();
}

void DeviceSession::OnBrowseDevice() { GetSessionUi().OpenUrl(*this, "http://" + DottedAddress(m_dwAddress)); }

void DeviceSession::OnVisitWebSite() { GetSessionUi().OpenUrl(*this, kMakerWebSite); }

namespace {
std::map<int, SessionCommand>& SessionCommands() {
  static std::map<int, SessionCommand> commands;
  return commands;
}
const SessionCommand* FindSessionCommand(int id) {
  auto it = SessionCommands().find(id);
  return it == SessionCommands().end() ? nullptr : &it->second;
}
}  // namespace

void SetSessionCommand(int id, SessionCommand command) {
  if (command.run)
    SessionCommands()[id] = std::move(command);
  else
    SessionCommands().erase(id);
}

bool DeviceSession::HandlesDeviceCommand(int id) {
  using namespace device_cmd;
  if (FindSessionCommand(id)) return true;
  switch (id) {
    case kDeviceOptions:
    case kRetryCommunications:
    case kGoOffline:
    case kReadSelectedFolder:
    case kReadAll:
    case kDumpSelectedFolder:
    case kDumpAll:
    case kEventLog:
    case kAuditLog:
    case kTransactionLog:
    case kBrowseDevice:
    case kVisitWebSite:
      return true;
    default:
      return false;
  }
}

bool DeviceSession::DeviceCommandAllowed(int id) const {
  if (IsDeviceBusy()) return false;
  if (const SessionCommand* c = FindSessionCommand(id); c && c->enabled) return c->enabled();
  return DeviceCommandEnabled(id, ConnectionState, m_nCommPort);
}

bool DeviceSession::RunDeviceCommand(int id) {
  using namespace device_cmd;
  if (!HandlesDeviceCommand(id)) return false;
  // A command started from inside another one's event pump is refused.
  if (!DeviceCommandAllowed(id)) return true;
  if (DeviceCommandUsesLine(id) && LineBusyElsewhere()) {
    ShowMessage(LineBusyText());
    return true;
  }
  {
    DeviceBusyScope busy(this);
    // The toolbar shows the document busy at once, not at the next menu that opens.
    GetSessionUi().RefreshCommands(*this);
    switch (id) {
      case kDeviceOptions: OnDeviceOptions(); break;
      case kRetryCommunications: OnRetryCommunications(); break;
      case kGoOffline: OnGoOffline(); break;
      case kReadSelectedFolder: OnReadSelectedFolder(); break;
      case kReadAll: OnReadAll(); break;
      case kDumpSelectedFolder: OnDumpSelectedFolder(); break;
      case kDumpAll: OnDumpAll(); break;
      case kEventLog: OnEventLogToFile(); break;
      case kAuditLog: OnAuditLogToFile(); break;
      case kTransactionLog: OnTransactionLogToFile(); break;
      case kBrowseDevice: OnBrowseDevice(); break;
      case kVisitWebSite: OnVisitWebSite(); break;
      default:
        if (const SessionCommand* c = FindSessionCommand(id)) {
          SessionCommand command = *c;  // it may be replaced while it runs
          command.run(*this);
        }
        break;
    }
  }
  // Once the document is free again, so that its commands show enabled.
  GetSessionUi().RefreshCommands(*this);
  return true;
}

std::string DeviceSession::LineKey() const {
  if (const ComStream* stream = m_pProtocol ? m_pProtocol->Stream() : nullptr; stream && stream->IsOpen())
    return stream->LineKey();
  return LineKeyOf(PlanCommLink(m_nCommPort, m_dwAddress, GetProfile()));
}

bool DeviceSession::LineBusyElsewhere() const { return LineHeldByOther(LineKey(), this); }

std::string DeviceSession::LineBusyText() const {
  // Every hold of a line is a session's (DeviceBusyScope); one not alive is not named.
  const void* holder = OtherLineHolder(LineKey(), this);
  const auto& live = LiveSessions();
  auto it = std::find(live.begin(), live.end(), holder);
  return ::LineBusyText(it == live.end() ? std::string() : (*it)->SessionTitle());
}

std::string DeviceSession::LinkDescription() const {
  if (!m_pProtocol || !m_pProtocol->Stream()) return {};
  return m_pProtocol->Stream()->Describe(m_pProtocol->m_nAddress);
}
