#include "link/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>

#include "foundation/profile.h"
#include "link/busy_mark.h"
#include "link/comm_settings.h"
#include "link/input_buffer.h"
#include "link/line_hold.h"
#include "link/link_timeouts.h"
#include "link/link_wait.h"
#include "link/port_status.h"

// One open device per line (by canonical path), shared by every port on it whatever its
// COM number: the first opener's descriptor and line settings, the ports that use it,
// whether a read or write of any of them is waiting, so that a call made from the event
// loop meanwhile, through any port of the line, is refused instead of taking its bytes,
// and what has been read from the line and not yet handed out, which belongs to the line
// as the device's own input queue does.
struct SerialLine {
  static constexpr std::size_t kInputSize = 4096;

  int fd = -1;
  int users = 0;
  bool busy = false;
  int failure = 0;  // the system's error once the device has failed; no port uses it again
  LineStep step;    // a reply owed on the line is owed to every port on it
  InputBuffer input{kInputSize};
};

namespace {

std::mutex g_tableMutex;
// A failed line leaves the table at once; its ports keep it until each has closed.
std::map<std::string, std::shared_ptr<SerialLine>> g_lines;

bool SpeedOf(int rate, speed_t& speed) {
  static constexpr std::pair<int, speed_t> kSpeeds[] = {
      {50, B50},       {75, B75},       {110, B110},     {134, B134},       {150, B150},
      {200, B200},     {300, B300},     {600, B600},     {1200, B1200},     {1800, B1800},
      {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},
      {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
  };
  for (const auto& [r, s] : kSpeeds) {
    if (r == rate) {
      speed = s;
      return true;
    }
  }
  return false;
}

void CloseDevice(int fd) {
  GetLinkWait().Release(fd);
  ioctl(fd, TIOCNXCL);  // let the next opener in; pseudo-terminals keep the mark otherwise
  close(fd);
}

constexpr char kNotASerialLine[] = "not a serial line";

// The longest reply a protocol takes, in bytes, and the bits a byte needs on the line.
constexpr int kLongestReply = 4096;
constexpr int kBitsPerByte = 11;

}  // namespace

int BaudIndexOf(int baudRate) {
  static constexpr int kRates[] = {600, 1200, 2400, 4800, 9600, 19200};
  for (int i = 0; i < 6; ++i) {
    if (kRates[i] == baudRate) return i;
  }
  return 6;
}

std::chrono::milliseconds SerialByteTimeout(int baudIndex) {
  return std::chrono::milliseconds(1000 / (baudIndex + 1) + 2000);
}

std::chrono::milliseconds SerialPort::ReplyTimeout() const {
  static constexpr int kRates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
  const int rate = kRates[m_nBaudIndex >= 0 && m_nBaudIndex < 7 ? m_nBaudIndex : 6];
  return byteTimeout_ + std::chrono::milliseconds(1000LL * kLongestReply * kBitsPerByte / rate);
}

LineStep& SerialPort::Step() { return line_ ? line_->step : ComStream::Step(); }

bool SerialPort::InUse() const { return line_ && line_->busy; }

std::string SerialDevicePath(int comNumber) { return ReadPortDevice(GetProfile(), comNumber); }

SerialPort::SerialPort(int comNumber, const LineSettings& settings) {
  m_nPort = comNumber;
  m_nBaudIndex = BaudIndexOf(settings.BaudRate);
  const LinkTimeouts& timeouts = GetLinkTimeouts();
  byteTimeout_ = timeouts.serialByte.count() > 0 ? timeouts.serialByte : SerialByteTimeout(m_nBaudIndex);

  if (comNumber < 1 || comNumber > kMaxComPort) {
    m_nStatus = port_status::kCannotOpen;
    return;
  }
  const std::string device = SerialDevicePath(comNumber);
  const std::string key = SerialLineKey(device);
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto found = g_lines.find(key);
  if (found != g_lines.end()) {
    // A later port uses the line exactly as the first opener set it.
    m_hPort = found->second->fd;
  } else if (!OpenDevice(device, settings)) {
    m_nStatus = port_status::kCannotOpen;
    return;
  } else {
    auto line = std::make_shared<SerialLine>();
    line->fd = m_hPort;
    found = g_lines.emplace(key, std::move(line)).first;
  }
  line_ = found->second;
  lineKey_ = key;
  devicePath_ = device;
  ++line_->users;
  m_nDataBits = static_cast<std::uint8_t>(settings.ByteSize);
  m_nStopBits = settings.StopBits != kOneStopBit ? 2 : 1;
  m_nParity = static_cast<std::uint8_t>(settings.Parity);
  m_nState = 1;
  m_nStatus = port_status::kOk;
}

bool SerialPort::OpenFailed(const std::string& device, const std::string& reason, int fd) {
  if (fd >= 0) CloseDevice(fd);
  m_strOpenFailure = device + ": " + reason;
  return false;
}

bool SerialPort::OpenDevice(const std::string& device, const LineSettings& settings) {
  const auto systemReason = [](int error) { return std::system_category().message(error); };
  speed_t speed;
  if (!SpeedOf(settings.BaudRate, speed))
    return OpenFailed(device, "the line does not take " + std::to_string(settings.BaudRate) + " baud");
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    m_bOpenDenied = error == EACCES || error == EPERM;
    return OpenFailed(device, systemReason(error));
  }
  // A plain file, a pipe or another device takes none of a line's settings; say what it
  // is not rather than pass on the system's "Inappropriate ioctl for device".
  if (!isatty(fd)) return OpenFailed(device, kNotASerialLine, fd);
  if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
    const int error = errno;
    close(fd);
    return OpenFailed(device, systemReason(error));
  }
  tcflush(fd, TCIOFLUSH);

  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return OpenFailed(device, systemReason(errno), fd);
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  switch (settings.ByteSize) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
  }
  switch (settings.Parity) {
    case kParityOdd: tio.c_cflag |= PARENB | PARODD; break;
    case kParityEven: tio.c_cflag |= PARENB; break;
    case kParityMark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case kParitySpace: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (settings.StopBits != kOneStopBit) tio.c_cflag |= CSTOPB;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With MIN 1 a read of an empty line fails with EAGAIN (MIN 0 would return 0, which
  // reads as a hang-up); the wait itself is the link wait in Fill.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return OpenFailed(device, systemReason(errno), fd);
  tcflush(fd, TCIOFLUSH);
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);  // pseudo-terminals refuse modem lines; that is fine

  m_hPort = fd;
  return true;
}

SerialPort::~SerialPort() { Release(); }

void SerialPort::Release() {
  if (!line_) return;
  std::lock_guard<std::mutex> lock(g_tableMutex);
  if (--line_->users == 0) CloseDevice(line_->fd);
  auto entry = g_lines.find(lineKey_);
  if (entry != g_lines.end() && entry->second == line_ && (line_->users == 0 || line_->failure != 0))
    g_lines.erase(entry);
  line_.reset();
  m_hPort = -1;
  m_nState = 0;
}

void SerialPort::HangUp(int error) {
  Fail(port_status::kReceive, error);
  line_->failure = error;
  Release();
}

int SerialPort::Write(std::string_view data) {
  if (!IsOpen()) return 0;
  if (line_->failure != 0) {
    HangUp(line_->failure);
    return 0;
  }
  if (line_->busy) {
    Fail(port_status::kReceive, EINPROGRESS);
    return 0;
  }
  // Held for the call: a hang-up releases the port's own hold under the busy mark.
  const std::shared_ptr<SerialLine> line = line_;
  BusyMark mark(line->busy);
  auto deadline = std::chrono::steady_clock::now() + byteTimeout_;
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = write(m_hPort, data.data() + sent, data.size() - sent);
    if (n > 0) {
      // A slow line may take long over a long frame; only a line that takes nothing fails.
      sent += static_cast<size_t>(n);
      deadline = std::chrono::steady_clock::now() + byteTimeout_;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      HangUp(errno);
      return 0;
    }
    if (GetLinkWait().Wait(m_hPort, POLLOUT, deadline, {}) == LinkWait::Result::kTimedOut) {
      Fail(port_status::kReceive, ETIMEDOUT);
      return 0;
    }
  }
  return static_cast<int>(data.size());
}

int SerialPort::Fill(InputBuffer& input) {
  auto deadline = std::chrono::steady_clock::now() + byteTimeout_;
  if (m_replyDeadline && *m_replyDeadline < deadline) deadline = *m_replyDeadline;
  LinkWait& wait = GetLinkWait();
  // While the wait would begin with a glance (a poll), it comes first: right after a
  // command nothing has come yet, and a poll and a read cost two calls where a try before
  // them makes three. A stopped wait tries once, as a wait that is not stopped would.
  bool waitFirst = wait.PlanNow(deadline).kind == GlancePlan::Kind::kPoll && !WaitCancelled();
  while (true) {
    if (waitFirst && wait.Wait(m_hPort, POLLIN, deadline, m_cancelled) != LinkWait::Result::kReady) return 0;
    waitFirst = false;
    ssize_t n = read(m_hPort, input.Space(), input.Capacity());
    if (n > 0) {
      input.Filled(static_cast<std::size_t>(n));
      return 1;
    }
    if (n == 0) {
      errno = EIO;  // the other end hung up
      return -1;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return -1;
    waitFirst = true;
  }
}

int SerialPort::Read(char* buffer, int length, int terminator) {
  if (!IsOpen()) return 0;
  if (line_->failure != 0) {
    HangUp(line_->failure);
    return 0;
  }
  if (line_->busy) {
    Fail(port_status::kReceive, EINPROGRESS);
    return 0;
  }
  const std::shared_ptr<SerialLine> line = line_;
  BusyMark mark(line->busy);
  if (!buffer || length < 1) {
    Fail(port_status::kProtocol);
    return 0;
  }
  // Each wait for more bytes gets the byte time-out; bytes already read are handed out
  // without one.
  int count = 0;
  while (count < length) {
    if (line->input.Empty()) {
      const int r = Fill(line->input);
      if (r < 0) {
        HangUp(errno);
        return 0;
      }
      if (r == 0) {
        Fail(port_status::kTimeout);
        return 0;
      }
    }
    bool ended = false;
    count += static_cast<int>(line->input.Take(buffer + count, static_cast<std::size_t>(length - count), terminator,
                                               ended));
    if (ended) {
      m_nStatus = port_status::kOk;
      return count;
    }
  }
  if (terminator != kReadCount) {
    Fail(port_status::kProtocol);
    return 0;
  }
  m_nStatus = port_status::kOk;
  return count;
}

void SerialPort::Flush() {
  if (IsOpen()) tcdrain(m_hPort);
}

void SerialPort::PurgeInput() {
  // Inside a nested call the bytes belong to the wait that is under way.
  if (!IsOpen() || line_->busy) return;
  line_->input.Clear();
  tcflush(m_hPort, TCIFLUSH);
}

void SerialPort::CloseIfHungUp() {
  // Inside a nested call the line belongs to the wait that is under way.
  if (!IsOpen() || line_->busy) return;
  if (line_->failure != 0) {
    HangUp(line_->failure);
    return;
  }
  // A line whose far end hung up (a pseudo-terminal's master closed, an adapter pulled)
  // is dead for every port on it.
  pollfd p{m_hPort, POLLIN, 0};
  while (poll(&p, 1, 0) < 0 && errno == EINTR) {}
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    HangUp(EIO);
    return;
  }
  // The path now names another device (a replaced pseudo-terminal, an adapter that came
  // back elsewhere) or none: this port leaves the old device to any port still on it, and
  // the check opens what the path names now.
  struct stat named {}, held {};
  if (stat(devicePath_.c_str(), &named) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) Release();
    return;
  }
  if (fstat(m_hPort, &held) == 0 &&
      (named.st_rdev != held.st_rdev || named.st_dev != held.st_dev || named.st_ino != held.st_ino))
    Release();
}

std::string SerialPort::Describe(int address) const {
  if (!IsOpen()) return m_strOpenFailure.empty() ? "Comm Not Enabled" : "Comm Not Enabled - " + m_strOpenFailure;
  char text[96];
  std::snprintf(text, sizeof text, "Com%d:%s,%c,%d,%d   Address:%d", m_nPort, BaudRateText(m_nBaudIndex),
                ParityLetter(m_nParity), m_nDataBits, m_nStopBits, address & 0xFF);
  return text;
}
