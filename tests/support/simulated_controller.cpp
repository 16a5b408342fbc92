/*
 * Simulates a controller for tests on one worker thread: Run polls a wake pipe, an optional TCP
 * listener and each link; ReadFrom hands bytes to Feed, whose per-connection state machine finds
 * terminal and minicomputer frames; Answer records the command, applies the first matching
 * scripted fault, and sends the reply from a test's handler or BuiltIn. Test threads touch the
 * shared state (codes, faults, commands, counters, stop flag) only under mutex_, and changed_
 * wakes both their waits and the worker's delays. Stop must run before the links, pseudo-terminal
 * and listener go away, since the worker uses them while it runs.
 */
#include "support/simulated_controller.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "support/pseudo_terminal.h"

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
// A frame that grows past this many bytes without its end byte is dropped and the link goes back
// to idle, so a stream of garbage cannot grow the buffer without bound.
constexpr size_t kMaxFrame = 8192;

// The XOR of every byte given, e.g. '0' (0x30) and '1' (0x31) give 0x01. Feed checks it over the
// address, text and ETX without the STX, and Answer builds replies the same way.
char Lrc(const std::string& bytes) {
  unsigned char lrc = 0;
  for (char c : bytes) lrc ^= static_cast<unsigned char>(c);
  return static_cast<char>(lrc);
}

// Splits "PV SY 111 rest" into its blank-separated head fields and the rest.
struct Parsed {
  std::string folder;
  int number = -1;
  std::string rest;
};

// Example: "PV SY 111" gives folder "SY", number 111 and an empty rest; "PC SY 103 00:11" gives
// rest "00:11". The two-letter name is not checked here; a missing second blank, or a number with
// trailing characters or out of int range, yields nothing.
std::optional<Parsed> ParseCodeCommand(const std::string& command) {
  // name, blank, folder, blank, number[, blank, rest]
  if (command.size() < 6 || command[2] != ' ') return std::nullopt;
  size_t folderEnd = command.find(' ', 3);
  if (folderEnd == std::string::npos) return std::nullopt;
  Parsed p;
  p.folder = command.substr(3, folderEnd - 3);
  size_t numberEnd = command.find(' ', folderEnd + 1);
  std::string number = command.substr(folderEnd + 1, numberEnd == std::string::npos ? std::string::npos
                                                                                      : numberEnd - folderEnd - 1);
  auto r = std::from_chars(number.data(), number.data() + number.size(), p.number);
  if (r.ec != std::errc() || r.ptr != number.data() + number.size()) return std::nullopt;
  if (numberEnd != std::string::npos) p.rest = command.substr(numberEnd + 1);
  return p;
}

// Reply text for a rejected command, the error padded to two digits: 3 gives "NO03", 14 gives
// "NO14".
std::string Rejection(int error) {
  char text[24];
  std::snprintf(text, sizeof text, "NO%02d", error);
  return text;
}

}  // namespace

// Per-link parsing state. fd becomes -1 once closed, which Run uses to drop the link; socket marks
// a TCP connection, the only kind this struct closes, since a pseudo-terminal's master belongs to
// pty_. buffer holds the frame after its start byte, trailer the bytes after ETX.
struct SimulatedController::Connection {
  int fd = -1;
  bool socket = false;
  enum class State { kIdle, kTerminal, kMini, kMiniTrailer } state = State::kIdle;
  std::string buffer;
  std::string trailer;

  ~Connection() {
    if (socket && fd >= 0) close(fd);
  }
};

// Non-blocking so that Wake never blocks on a full pipe and Run's drain loop ends once the pipe is
// empty.
SimulatedController::SimulatedController() {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
}

// Stop joins the worker before the pipe closes, so the worker never polls a closed descriptor.
SimulatedController::~SimulatedController() {
  Stop();
  close(wake_[0]);
  close(wake_[1]);
}

// Port 0 lets the kernel pick a free port; getsockname then reads the one actually bound, which is
// returned once the worker has started.
int SimulatedController::StartTcp(int port) {
  if (thread_.joinable()) throw std::logic_error("already started");
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t size = sizeof addr;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
    throw std::runtime_error("listen failed");
  }
  thread_ = std::thread([this] { Run(); });
  return ntohs(addr.sin_port);
}

// The master side becomes the only link; it is never accepted, so it never counts in Connections,
// and the port under test opens the returned slave path.
std::string SimulatedController::StartPty() {
  if (thread_.joinable()) throw std::logic_error("already started");
  pty_ = std::make_unique<PseudoTerminal>();
  auto line = std::make_unique<Connection>();
  line->fd = pty_->master();
  links_.push_back(std::move(line));
  thread_ = std::thread([this] { Run(); });
  return pty_->slavePath();
}

// Setting stop_ and notifying changed_ cuts short any fault delay or report gap in
// SleepUnlessStopped, and Wake breaks the worker out of poll. Links, pseudo-terminal and listener
// are released only after the join, since the worker uses them until then; a second call, as from
// the destructor, finds nothing to join.
void SimulatedController::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  Wake();
  if (thread_.joinable()) thread_.join();
  links_.clear();
  pty_.reset();
  if (listener_ >= 0) close(listener_);
  listener_ = -1;
}

void SimulatedController::Wake() {
  char b = 1;
  [[maybe_unused]] ssize_t n = write(wake_[1], &b, 1);
}

void SimulatedController::SetAddress(int address) {
  std::lock_guard<std::mutex> lock(mutex_);
  address_ = address;
}

void SimulatedController::SetReplyAddress(int address) {
  std::lock_guard<std::mutex> lock(mutex_);
  replyAddress_ = address;
}

void SimulatedController::SetCode(const std::string& folder, int number, std::string value, int level) {
  std::lock_guard<std::mutex> lock(mutex_);
  codes_[{folder, number}] = ProgramCode{std::move(value), level};
}

std::optional<ProgramCode> SimulatedController::GetCode(const std::string& folder, int number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = codes_.find({folder, number});
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

void SimulatedController::SetFirmwareChecksum(std::uint32_t checksum) {
  std::lock_guard<std::mutex> lock(mutex_);
  checksum_ = checksum;
}

void SimulatedController::SetMacAddress(const std::string& mac) { SetCode("SY", 103, mac); }

// rejectError is the number "PC" and "XC" get while access is off, e.g. 24 gives "NO24".
void SimulatedController::SetProgramModeAccess(bool allowed, int rejectError) {
  std::lock_guard<std::mutex> lock(mutex_);
  programMode_ = allowed;
  programModeError_ = rejectError;
}

// Only the low four bits of each character reach the reply; a mask bit above 0x0F is stored but
// StatusFlagReply leaves it out.
void SimulatedController::SetStatusFlags(int index, unsigned mask, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || index >= 6) throw std::out_of_range("status flag index");
  statusFlags_[index] = static_cast<unsigned char>(on ? statusFlags_[index] | mask : statusFlags_[index] & ~mask);
}

// Stored against the absolute poll count: with 4 polls so far and poll 1, it applies at the fifth
// "EQ", before that reply is built. A poll of 0 or less names a count already passed, so it never
// applies.
void SimulatedController::ScheduleStatusFlags(int poll, int index, unsigned mask, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || index >= 6) throw std::out_of_range("status flag index");
  flagChanges_.push_back(FlagChange{statusPolls_ + poll, index, mask, on});
}

int SimulatedController::StatusPolls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return statusPolls_;
}

void SimulatedController::SetReportOutput(std::string bytes, std::chrono::milliseconds gap) {
  std::lock_guard<std::mutex> lock(mutex_);
  report_ = std::move(bytes);
  reportGap_ = gap;
}

// Called with mutex_ held. The poll is counted first and every change scheduled for that count
// applied, so the reply already shows them; each character is '0' plus the low four bits, e.g.
// bits 0x0A give ':'.
std::string SimulatedController::StatusFlagReply() {
  ++statusPolls_;
  for (const FlagChange& f : flagChanges_) {
    if (f.poll != statusPolls_) continue;
    auto& bits = statusFlags_[f.index];
    bits = static_cast<unsigned char>(f.on ? bits | f.mask : bits & ~f.mask);
  }
  std::string reply;
  for (unsigned char bits : statusFlags_) reply += static_cast<char>('0' + (bits & 0x0F));
  return reply;
}

void SimulatedController::SetHandler(const std::string& name, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[name] = std::move(handler);
}

void SimulatedController::AddFault(Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back(std::move(fault));
}

void SimulatedController::AddFaultFor(const std::string& commandPrefix, Fault fault) {
  fault.match = commandPrefix;
  AddFault(std::move(fault));
}

// A copy taken under the lock, so the caller reads it while the worker keeps appending.
std::vector<std::string> SimulatedController::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void SimulatedController::ClearCommands() {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.clear();
}

// The worker notifies changed_ after recording each command, so this returns true as soon as count
// commands are in, or false once timeout passes.
bool SimulatedController::WaitForCommands(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return commands_.size() >= count; });
}

int SimulatedController::RepliesSent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return repliesSent_;
}

bool SimulatedController::WaitForReplies(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return repliesSent_ >= count; });
}

bool SimulatedController::WaitForClosedConnections(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return closed_ >= count; });
}

int SimulatedController::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

// Runs on the worker until stop_ is seen at the top of a pass. The poll list is rebuilt each pass
// because links come and go: fds[0] is the wake pipe, fds[1] the listener when there is one, and
// links follow from first in links_ order.
void SimulatedController::Run() {
  while (true) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
    }
    std::vector<pollfd> fds;
    fds.push_back({wake_[0], POLLIN, 0});
    if (listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
    const size_t first = fds.size();
    for (const auto& c : links_) fds.push_back({c->fd, POLLIN, 0});
    // No timeout: only traffic, a new connection or Wake ends the wait. Any error other than an
    // interrupted call ends the thread.
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) {
      char drain[64];
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    // Serve the links first: accepting may change the list.
    std::vector<Connection*> ready;
    // Index i - first matches links_ only while the list is unchanged; ReadFrom marks closed links
    // with fd -1 rather than removing them, and erase_if drops them only after every ready link is
    // served.
    for (size_t i = first; i < fds.size(); ++i) {
      if (fds[i].revents) ready.push_back(links_[i - first].get());
    }
    for (Connection* c : ready) ReadFrom(*c);
    std::erase_if(links_, [](const std::unique_ptr<Connection>& c) { return c->fd < 0; });

    if (listener_ >= 0 && fds[1].revents) {
      // Non-blocking so Send can wait on POLLOUT rather than stall; TCP_NODELAY puts each reply,
      // and each trickled byte, on the wire without waiting to batch.
      int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->socket = true;
        links_.push_back(std::move(c));
        std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
      }
    }
  }
}

// A read of zero bytes is the peer's end; it and any error other than EAGAIN or EINTR close a TCP
// connection, while a pseudo-terminal line stays. The byte loop stops early when a fault closed
// the connection partway through the buffer.
void SimulatedController::ReadFrom(Connection& c) {
  char buf[4096];
  ssize_t n = read(c.fd, buf, sizeof buf);
  if (n > 0) {
    for (ssize_t i = 0; i < n && c.fd >= 0; ++i) Feed(c, buf[i]);
    return;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (c.socket) CloseConnection(c);
}

// Counts the close for WaitForClosedConnections and wakes its waiters; the entry stays in links_
// until Run erases it.
void SimulatedController::CloseConnection(Connection& c) {
  close(c.fd);
  c.fd = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++closed_;
  }
  changed_.notify_all();
}

// Example: "*01PV SY 111\r\n" leaves buffer "01PV SY 111\r", address "01", command "PV SY 111".
// "*" restarts a terminal frame except inside a minicomputer frame, where it is data; STX restarts
// a minicomputer frame anywhere but in the trailer, whose block check may equal STX. Bytes outside
// a frame are ignored.
void SimulatedController::Feed(Connection& c, char byte) {
  using State = Connection::State;
  if (c.state != State::kMiniTrailer) {
    if (byte == '*' && c.state != State::kMini) {
      c.state = State::kTerminal;
      c.buffer.clear();
      return;
    }
    if (byte == kStx) {
      c.state = State::kMini;
      c.buffer.clear();
      return;
    }
  }
  switch (c.state) {
    case State::kIdle: return;
    case State::kTerminal:
      if (byte != '\n') {
        c.buffer += byte;
        if (c.buffer.size() > kMaxFrame) c.state = State::kIdle;
        return;
      }
      c.state = State::kIdle;
      // Needs two address digits and a CR before the LF; a line without the CR is dropped with no
      // reply.
      if (c.buffer.size() >= 3 && c.buffer.back() == '\r') {
        Answer(c, Frame{false, c.buffer.substr(0, 2), c.buffer.substr(2, c.buffer.size() - 3)});
      }
      return;
    case State::kMini:
      c.buffer += byte;
      if (byte == kEtx) {
        c.state = State::kMiniTrailer;
        c.trailer.clear();
      } else if (c.buffer.size() > kMaxFrame) {
        c.state = State::kIdle;
      }
      return;
    case State::kMiniTrailer:
      c.trailer += byte;
      if (c.trailer.size() < 3) return;
      c.state = State::kIdle;
      // The buffer ends with ETX, so the command drops the two address digits in front and ETX at
      // the end. The trailer must be the block check, 0x7F and a zero byte; any other trailer
      // drops the frame without a reply.
      if (c.buffer.size() >= 3 && c.trailer[0] == Lrc(c.buffer) && c.trailer[1] == 0x7F && c.trailer[2] == 0) {
        Answer(c, Frame{true, c.buffer.substr(0, 2), c.buffer.substr(2, c.buffer.size() - 3)});
      }
      return;
  }
}

void SimulatedController::Answer(Connection& c, const Frame& frame) {
  std::optional<Fault> fault;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Example: with SetAddress(5), a frame addressed "01" parses to 1 and returns before being
    // recorded, as does an address that does not parse.
    if (address_ >= 0) {
      int address = -1;
      std::from_chars(frame.address.data(), frame.address.data() + frame.address.size(), address);
      if (address != address_) return;
    }
    commands_.push_back(frame.command);
    // Faults are tried in the order added; an empty match compares zero characters and so takes
    // any command, and the first match is removed.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
      if (frame.command.compare(0, it->match.size(), it->match) == 0) {
        fault = std::move(*it);
        faults_.erase(it);
        break;
      }
    }
  }
  changed_.notify_all();

  // kLateReply here only gives kind a value; every use also checks fault, so without one the plain
  // reply goes out at once.
  const FaultKind kind = fault ? fault->kind : FaultKind::kLateReply;
  std::string bytes;
  if (fault && kind == FaultKind::kSilent) return;
  if (fault && kind == FaultKind::kDropConnection) {
    if (c.socket) CloseConnection(c);
    return;
  }
  // A stop during the delay sends nothing. Trickled bytes replace the reply and are not counted in
  // RepliesSent.
  if (fault && (kind == FaultKind::kLateReply || kind == FaultKind::kReject) && !SleepUnlessStopped(fault->delay))
    return;
  if (fault && kind == FaultKind::kTrickle) {
    for (char byte : fault->bytes)
      if (!SleepUnlessStopped(fault->delay) || !Send(c, std::string(1, byte))) return;
    return;
  }

  if (fault && kind == FaultKind::kRawReply) {
    bytes = fault->bytes;
  } else {
    // A reject builds "NO" and the error without calling any handler; a handler or BuiltIn
    // returning nothing means no reply at all.
    std::optional<std::string> text = fault && kind == FaultKind::kReject ? Rejection(fault->error)
                                                                         : Dispatch(frame.command);
    if (!text) return;
    std::string address = frame.address;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Two digits from the set reply address: 7 gives "07", 123 gives "23".
      if (replyAddress_ >= 0) address = {static_cast<char>('0' + replyAddress_ / 10 % 10), static_cast<char>('0' + replyAddress_ % 10)};
    }
    // In the terminal framing this gives "*0\r\n": one address digit and no text.
    if (fault && kind == FaultKind::kShortReply) address = address.substr(0, 1);
    if (fault && kind == FaultKind::kShortReply) text->clear();
    // The noise has no start byte and goes out ahead of the real reply in the same send.
    if (fault && kind == FaultKind::kNoiseBeforeStart) bytes = "\x15noise\r\n#01 echo\r\n";
    // STX, then address, text and ETX, the block check over those three, and 0x7F; kBadBlockCheck
    // flips bits of the check so it no longer matches.
    if (frame.mini) {
      std::string body = address + *text + kEtx;
      char lrc = Lrc(body);
      if (fault && kind == FaultKind::kBadBlockCheck) lrc = static_cast<char>(lrc ^ 0x5A);
      bytes += kStx + body + lrc + '\x7F';
    } else {
      bytes += "*" + address + *text + (fault && kind == FaultKind::kOmitCr ? "\n" : "\r\n");
    }
  }
  // A report follows the reply to an accepted "PT", unframed.
  std::string report;
  std::chrono::milliseconds reportGap{0};
  // Only a command without a fault and beginning "PT" carries the report, whether a handler or
  // BuiltIn answered it. With no gap the report goes in the same send as the reply; otherwise it
  // trickles afterwards, and a stop or failed send ends it.
  if (!fault && frame.command.compare(0, 2, "PT") == 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    report = report_;
    reportGap = reportGap_;
  }
  if (reportGap.count() == 0) bytes += report;
  // Counts only replies sent in full, raw replies included; the final notify wakes WaitForReplies.
  if (Send(c, bytes)) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++repliesSent_;
  }
  if (reportGap.count() > 0) {
    for (char byte : report)
      if (!SleepUnlessStopped(reportGap) || !Send(c, std::string(1, byte))) break;
  }
  // Closes after the reply and any report have gone out; on a pseudo-terminal the line stays open.
  if (fault && kind == FaultKind::kReplyThenDrop && c.socket) CloseConnection(c);
  changed_.notify_all();
}

// A test's handler for the two-letter name wins over the built-in answers; it is copied out so it
// runs without the lock held, as the Handler contract states.
std::optional<std::string> SimulatedController::Dispatch(const std::string& command) {
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handlers_.find(command.substr(0, 2));
    if (it != handlers_.end()) handler = it->second;
  }
  if (handler) return handler(command);
  return BuiltIn(command);
}

// The logs answer first, outside mutex_. Unknown names and malformed code commands get "NO00", an
// unknown code "NO14". "PV" and "XV" read without program-mode access; "PC" stores the rest as the
// value and "XC" a level 0 to 9, both echoing the command.
std::optional<std::string> SimulatedController::BuiltIn(const std::string& command) {
  if (std::optional<std::string> reply = logs_.Answer(command)) return reply;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string name = command.substr(0, 2);
  if (name == "GP") {
    char text[16];
    std::snprintf(text, sizeof text, "GP %08X", static_cast<unsigned>(checksum_));
    return std::string(text);
  }
  if (name == "LO") return command;
  if (name == "EQ") return StatusFlagReply();
  if (name == "PT") return command;
  if (name != "PV" && name != "XV" && name != "PC" && name != "XC") return Rejection(0);

  std::optional<Parsed> p = ParseCodeCommand(command);
  if (!p) return Rejection(0);
  auto it = codes_.find({p->folder, p->number});
  if (it == codes_.end()) return Rejection(14);  // Program Code Not Used
  ProgramCode& code = it->second;
  // Replies repeat the command, then give the value.
  if (name == "PV") return command + " " + code.value;
  if (name == "XV") return command + " " + std::to_string(code.level);
  if (!programMode_) return Rejection(programModeError_);
  if (name == "PC") {
    code.value = p->rest;
  } else {
    int level = -1;
    auto r = std::from_chars(p->rest.data(), p->rest.data() + p->rest.size(), level);
    if (r.ec != std::errc() || level < 0 || level > 9) return Rejection(3);  // Value out of Range
    code.level = level;
  }
  return command;
}

// Writes until every byte is out or the link closes. When the link would block it waits up to one
// second for room, and gives up on a longer stall or any other error, returning false so callers
// stop sending.
bool SimulatedController::Send(Connection& c, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size() && c.fd >= 0) {
    ssize_t n = c.socket ? send(c.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                         : write(c.fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{c.fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return false;
      continue;
    }
    return false;
  }
  return done == bytes.size();
}

// True after the full delay; false as soon as stop_ is set, which Stop signals through changed_.
// Other notifications on changed_ only re-check the flag and keep waiting.
bool SimulatedController::SleepUnlessStopped(std::chrono::milliseconds delay) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !changed_.wait_for(lock, delay, [&] { return stop_; });
}
