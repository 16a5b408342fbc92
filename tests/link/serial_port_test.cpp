// Serial ports and both framings on a pseudo-terminal: the bytes on the wire, reads to a
// terminator, the shared device per line (whatever COM number or name reaches it), and
// ports that cannot open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include "link/line_hold.h"
#include "link/link_wait.h"
#include "link/port_status.h"
#include "link/serial_port.h"
#include "link_fixtures.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace {

class SerialPortTest : public ::testing::Test {
 protected:
  SerialPortTest() : timeouts_(ShortTimeouts()) { profile_.MapCom(3, pty_.slavePath()); }

  PseudoTerminal pty_;
  ScopedProfile profile_;
  ScopedLinkTimeouts timeouts_;
};

TEST_F(SerialPortTest, TerminalFrameOnTheWire) {
  auto p = MakeSerialProtocol(false, 3, 1);
  ASSERT_TRUE(p->SendCommand("PV SY 111"));
  EXPECT_EQ(pty_.ReadAll(), std::string("\x2A\x30\x31PV SY 111\x0D\x0A", 14));
  p->m_nAddress = 7;
  ASSERT_TRUE(p->SendCommand("GP"));
  EXPECT_EQ(pty_.ReadAll(), "*07GP\r\n");
}

TEST_F(SerialPortTest, MinicomputerFrameOnTheWire) {
  auto p = MakeSerialProtocol(true, 3, 1);
  auto frame = p->SendCommand("PV SY 111");
  ASSERT_TRUE(frame);
  const std::string expected("\x02\x30\x31PV SY 111\x03\x3F\x7F\x00", 16);
  EXPECT_EQ(*frame, expected);
  EXPECT_EQ(pty_.ReadAll(), expected);
  // A block check of 0 still goes out with its two companions.
  p->m_nAddress = 0;
  ASSERT_TRUE(p->SendCommand("LO"));
  EXPECT_EQ(pty_.ReadAll(), std::string("\x02\x30\x30LO\x03\x00\x7F\x00", 9));
}

TEST_F(SerialPortTest, FramesThatDoNotFitAreRefusedNotCut) {
  for (bool mini : {false, true}) {
    auto p = MakeSerialProtocol(mini, 3, 100);
    EXPECT_FALSE(p->SendCommand("PV SY 111"));
    EXPECT_EQ(p->Stream()->m_nStatus, port_status::kTransmission);
    // The whole address counts, never its low byte: 256 is no unit 00, 300 no unit 44.
    for (int address : {256, 300, -1}) {
      p->m_nAddress = address;
      EXPECT_FALSE(p->SendCommand("EQ"));
      EXPECT_EQ(p->Stream()->m_nStatus, port_status::kTransmission);
    }
    p->m_nAddress = 99;
    EXPECT_FALSE(p->SendCommand(std::string(kMaxCommandLength + 1, 'A')));
    EXPECT_EQ(p->Stream()->m_nStatus, port_status::kTransmission);
    EXPECT_EQ(pty_.ReadAll(30ms), "");
    // The longest command goes out whole.
    ASSERT_TRUE(p->SendCommand(std::string(kMaxCommandLength, 'A')));
    EXPECT_EQ(pty_.ReadAll().size(), static_cast<size_t>(kMaxCommandLength + (mini ? 7 : 5)));
  }
}

TEST_F(SerialPortTest, ReadsToTheTerminatorWithinTheLength) {
  SerialPort port(3, LineSettings{});
  ASSERT_TRUE(port.IsOpen());
  char buf[8];
  pty_.Write("1234567\n");
  EXPECT_EQ(port.Read(buf, 8, '\n'), 8);
  EXPECT_EQ(port.m_nStatus, port_status::kOk);
  EXPECT_EQ(std::string(buf, 8), "1234567\n");

  pty_.Write("12345678\n");
  EXPECT_EQ(port.Read(buf, 8, '\n'), 0);
  EXPECT_EQ(port.m_nStatus, port_status::kProtocol);

  // A count read takes exactly the count.
  port.PurgeInput();
  pty_.Write("abc");
  EXPECT_EQ(port.Read(buf, 3, kReadCount), 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST_F(SerialPortTest, TimeOutAfterSomeBytesIsStatus7) {
  SerialPort port(3, LineSettings{});
  ASSERT_TRUE(port.IsOpen());
  char buf[8] = {'x', 'x', '\n', 'x', 'x', 'x', 'x', 'x'};  // a terminator left by an earlier reply
  pty_.Write("ab");
  EXPECT_EQ(port.Read(buf, 8, '\n'), 0);
  EXPECT_EQ(port.m_nStatus, port_status::kTimeout);
}

TEST_F(SerialPortTest, PortsOfOneComNumberShareTheFirstOnesLine) {
  LineSettings first;
  ASSERT_TRUE(BuildLineSettings("600,E,7,1", first));
  auto a = std::make_unique<SerialPort>(3, first);
  ASSERT_TRUE(a->IsOpen());
  LineSettings second;
  auto b = std::make_unique<SerialPort>(3, second);
  ASSERT_TRUE(b->IsOpen());
  EXPECT_EQ(a->m_hPort, b->m_hPort);
  EXPECT_EQ(b->Describe(1), "Com3:38400,N,8,1   Address:1");

  termios tio{};
  int fd = a->m_hPort;
  ASSERT_EQ(tcgetattr(fd, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B600));  // the first opener's line

  a.reset();
  EXPECT_EQ(b->Write("still"), 5);
  EXPECT_EQ(pty_.ReadAll(), "still");
  b.reset();
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // the last user closed the device
  EXPECT_EQ(errno, EBADF);

  SerialPort again(3, second);  // opens it afresh, with its own settings
  ASSERT_TRUE(again.IsOpen());
  ASSERT_EQ(tcgetattr(again.m_hPort, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B38400));
}

// COM4 reaches the line of COM3 through a by-id style name of the same device.
class SerialLineByIdTest : public SerialPortTest {
 protected:
  SerialLineByIdTest() : byId(dir.File("usb-Corrant_line-if00")) {
    linked = symlink(pty_.slavePath().c_str(), byId.c_str()) == 0;
    profile_.MapCom(4, byId);
  }

  TempDir dir;
  const std::string byId;
  bool linked = false;
};

TEST_F(SerialLineByIdTest, PortsReachingOneDeviceByAnotherNameShareIt) {
  ASSERT_TRUE(linked);
  SerialPort a(3, LineSettings{});
  SerialPort b(4, LineSettings{});
  ASSERT_TRUE(a.IsOpen());
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(a.m_hPort, b.m_hPort);
  EXPECT_EQ(b.LineKey(), a.LineKey());
  EXPECT_EQ(a.LineKey(), SerialLineKey(byId));
  EXPECT_NE(a.LineKey(), SerialLineKey("/nonexistent/tolvane-tty"));
}

TEST_F(SerialLineByIdTest, AnotherPortOfTheLineTakesNothingFromAWaitingRead) {
  ASSERT_TRUE(linked);
  SerialPort a(3, LineSettings{});
  SerialPort b(4, LineSettings{});
  int wrote = -1, read = -1, status = -1;
  bool pending = false;
  // While the first port waits, the reply reaches the line's input and the second port
  // purges, writes and reads from the event loop.
  PollWait wait([&] {
    if (wrote >= 0) return;
    pty_.Write("OK\n");
    pending = WaitForSerialInput(&b);
    b.PurgeInput();
    wrote = b.Write("PV SY 111");
    status = b.m_nStatus;
    char byte;
    read = b.Read(&byte, 1, kReadCount);
  });
  ScopedLinkWait scoped(&wait);
  char buf[8];
  ASSERT_EQ(a.Read(buf, sizeof buf, '\n'), 3);
  EXPECT_EQ(std::string(buf, 3), "OK\n");
  ASSERT_TRUE(pending);
  EXPECT_EQ(wrote, 0);
  EXPECT_EQ(status, port_status::kReceive);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(pty_.ReadAll(30ms), "");
  // Once the read is over, the second port has the line.
  EXPECT_EQ(b.Write("GP"), 2);
  EXPECT_EQ(pty_.ReadAll(), "GP");
}

TEST_F(SerialPortTest, MissingDeviceLeavesPortClosedAndALaterPortRetries) {
  profile_.MapCom(4, "/nonexistent/tolvane-tty");
  SerialPort missing(4, LineSettings{});
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.m_nStatus, port_status::kCannotOpen);
  // The status bar and every message name the device and the system's reason.
  EXPECT_EQ(missing.Describe(5), "Comm Not Enabled - /nonexistent/tolvane-tty: No such file or directory");
  char buf[4];
  EXPECT_EQ(missing.Write("PV"), 0);
  EXPECT_EQ(missing.Read(buf, 4, '\n'), 0);
  EXPECT_EQ(missing.m_nStatus, port_status::kCannotOpen);
  ScriptedMessages boxes;
  missing.ReportError(std::nullopt, MsgButtons::OkCancel);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error on serial device at port 4: - Cannot open Communications "
                                                    "Port /nonexistent/tolvane-tty: No such file or directory"});

  profile_.MapCom(4, pty_.slavePath());
  SerialPort later(4, LineSettings{});
  EXPECT_TRUE(later.IsOpen());
}

// A file chosen as the device that is no terminal line: a plain file or a pipe. The port
// stays closed, says so by the device's name, and leaves the file as it was.
TEST_F(SerialPortTest, AFileThatIsNoSerialLineSaysSo) {
  TempDir dir;
  const std::string plain = dir.File("readings.txt");
  { std::ofstream(plain) << "PV 12\r\n"; }
  const std::string pipe = dir.File("ttyFIFO");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& device : {plain, pipe}) {
    SCOPED_TRACE(device);
    profile_.MapCom(7, device);
    SerialPort port(7, LineSettings{});
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.m_nStatus, port_status::kCannotOpen);
    EXPECT_EQ(port.Describe(1), "Comm Not Enabled - " + device + ": not a serial line");
    EXPECT_EQ(port.Write("PV"), 0);
    ScriptedMessages boxes;
    port.ReportError(std::nullopt, MsgButtons::Ok);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error on serial device at port 7: - Cannot open "
                                                      "Communications Port " + device + ": not a serial line"});
  }
  std::ifstream in(plain, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PV 12\r\n");
}

TEST_F(SerialPortTest, ADeviceTheUserMayNotUseSaysSo) {
  const std::string hint =
      ". The user must be allowed to use serial lines (on Debian, be a member of the \"dialout\" group, then log in "
      "again).";
  TempDir dir;
  const std::string device = dir.File("ttyUSB0");
  { std::ofstream(device) << ""; }
  ASSERT_EQ(chmod(device.c_str(), 0), 0);
  profile_.MapCom(5, device);
  SerialPort denied(5, LineSettings{});
  if (geteuid() != 0) {  // the superuser opens anything
    EXPECT_FALSE(denied.IsOpen());
    EXPECT_EQ(denied.StatusText(), "Cannot open Communications Port " + device + ": Permission denied" + hint);
    EXPECT_EQ(denied.Describe(1), "Comm Not Enabled - " + device + ": Permission denied");
  }
  // Whoever runs the test: a refusal adds the hint, another failure does not.
  profile_.MapCom(6, "/nonexistent/ttyUSB9");
  SerialPort missing(6, LineSettings{});
  missing.m_bOpenDenied = true;
  EXPECT_EQ(missing.StatusText(),
            "Cannot open Communications Port /nonexistent/ttyUSB9: No such file or directory" + hint);
  // A port that opened, or failed for a reason of the link, keeps the plain status texts.
  SerialPort open(3, LineSettings{});
  EXPECT_EQ(open.StatusText(), "Communications status OK");
  SerialPort outside(0, LineSettings{});
  EXPECT_EQ(outside.StatusText(), "Cannot open Communications Port");
  EXPECT_EQ(outside.Describe(1), "Comm Not Enabled");
}

TEST_F(SerialPortTest, ComNumbersOutsideTheTableDoNotOpen) {
  for (int com : {0, -1, 100, 256 + 3}) {
    SerialPort port(com, LineSettings{});
    EXPECT_FALSE(port.IsOpen()) << com;
    EXPECT_EQ(port.m_nStatus, port_status::kCannotOpen) << com;
  }
}

TEST_F(SerialPortTest, DescribeShowsTheLineAndAddress) {
  profile_.MapCom(2, pty_.slavePath());
  LineSettings s;
  ASSERT_TRUE(BuildLineSettings("600,E,7,1", s));
  SerialPort port(2, s);
  ASSERT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Describe(5), "Com2:600,E,7,1   Address:5");
  EXPECT_EQ(port.Describe(256 + 5), "Com2:600,E,7,1   Address:5");
  EXPECT_FALSE(port.IsNetwork());
}

TEST_F(SerialPortTest, DeviceAndByteTimeOutComeFromTheSettings) {
  EXPECT_EQ(SerialDevicePath(5), "/dev/ttyS4");
  EXPECT_EQ(SerialDevicePath(3), pty_.slavePath());
  LinkTimeouts rateTimeouts = ShortTimeouts();
  rateTimeouts.serialByte = 0ms;
  ScopedLinkTimeouts byRate(rateTimeouts);
  LineSettings slow;
  ASSERT_TRUE(BuildLineSettings("600,N,8,1", slow));
  SerialPort port(3, slow);
  ASSERT_TRUE(port.IsOpen());
  EXPECT_EQ(port.ReadTimeout(), 3000ms);
}

TEST_F(SerialPortTest, TimeOutMessageNamesTheComPort) {
  ScriptedMessages boxes;
  auto p = MakeSerialProtocol(false, 3);
  ASSERT_TRUE(p->SendCommand("PV SY 111"));
  std::string reply;
  EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
  auto* brenmoor = static_cast<BrenmoorProtocol*>(p.get());
  EXPECT_EQ(brenmoor->ReportError(std::nullopt, MsgButtons::AbortRetryIgnore), MsgResult::Abort);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Error on serial device at port 3: - Timeout waiting for response");
  EXPECT_EQ(boxes.shown()[0].caption, "Tolvane");
  EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::AbortRetryIgnore);
}

TEST_F(SerialPortTest, Status6ShowsTheErrorSavedAtTheFailure) {
  ScriptedMessages boxes;
  SerialPort port(3, LineSettings{});
  ASSERT_TRUE(port.IsOpen());
  pty_.CloseMaster();
  char buf[4];
  EXPECT_EQ(port.Read(buf, 4, '\n'), 0);
  ASSERT_EQ(port.m_nStatus, port_status::kReceive);
  const int saved = port.m_nSystemError;
  EXPECT_NE(saved, 0);
  errno = ENOENT;  // whatever happened since must not change the message
  boxes.Answer(MsgResult::Ok);
  EXPECT_EQ(port.ReportError("ignored prefix", MsgButtons::AbortRetryIgnore), MsgResult::Abort);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, std::system_category().message(saved));
  EXPECT_EQ(boxes.shown()[0].caption, "Communications Error");
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
  EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
}

// A line that hangs up (the adapter pulled, the far end gone) closes each port on it at
// its next use, so that the next connection check opens the device afresh instead of
// failing on the dead one for good.
TEST_F(SerialPortTest, AHungUpLineClosesItsPortsAndTheDeviceOpensAfresh) {
  {
    SerialPort first(3, LineSettings{});
    SerialPort second(3, LineSettings{});  // the same device
    ASSERT_TRUE(first.IsOpen());
    ASSERT_TRUE(second.IsOpen());
    pty_.CloseMaster();
    char buf[4];
    EXPECT_EQ(first.Read(buf, 4, '\n'), 0);
    EXPECT_EQ(first.m_nStatus, port_status::kReceive);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.Write("*01GP\r\n"), 0);
    EXPECT_EQ(second.m_nStatus, port_status::kReceive);
    EXPECT_FALSE(second.IsOpen());
  }
  // The line comes back, here as another pseudo-terminal under COM3.
  PseudoTerminal again;
  profile_.MapCom(3, again.slavePath());
  SerialPort port(3, LineSettings{});
  ASSERT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Write("*01GP\r\n"), 7);
  EXPECT_EQ(again.ReadAll(), "*01GP\r\n");
}

TEST_F(SerialPortTest, LateReplyIsPurgedBeforeTheNextCommand) {
  for (bool mini : {false, true}) {
    auto p = MakeSerialProtocol(mini, 3);
    ASSERT_TRUE(p->SendCommand("GP"));
    std::string reply;
    EXPECT_EQ(p->ReadResponse(reply), port_status::kTimeout);
    pty_.ReadAll(10ms);
    // The answer to the first command arrives late.
    pty_.Write(mini ? std::string("\x02" "01OLD\x03\x45\x7F") : std::string("*01OLD\r\n"));
    ASSERT_TRUE(WaitForSerialInput(p->Stream()));
    ASSERT_TRUE(p->SendCommand("LO"));
    pty_.ReadAll(10ms);
    pty_.Write(mini ? std::string("\x02" "01NEW\x03\x5E\x7F") : std::string("*01NEW\r\n"));
    EXPECT_EQ(p->ReadResponse(reply), 0) << mini;
    EXPECT_EQ(reply, "NEW");
  }
}


// Replies in either framing, block checks worked out by hand.
struct ChunkCase {
  bool mini;
  const char* name;
  std::string foreign;      // a "PV SY 111 5" reply
  std::string answer;       // a "PV SY 112 7" reply
  std::string first, second, third;  // "GP A", "GP B", "GP C" replies
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

const ChunkCase kChunkCases[] = {
    {false, "Terminal", "*01PV SY 111 5\r\n", "*01PV SY 112 7\r\n", "*01GP A\r\n", "*01GP B\r\n", "*01GP C\r\n"},
    {true, "Minicomputer", std::string("\x02" "01PV SY 111 5\x03\x2A\x7F"), std::string("\x02" "01PV SY 112 7\x03\x2B\x7F"),
     std::string("\x02" "01GP A\x03\x74\x7F"), std::string("\x02" "01GP B\x03\x77\x7F"),
     std::string("\x02" "01GP C\x03\x76\x7F")},
};

// The line delivers the end of one reply and the start of the next in one chunk: within
// one command's wait the bytes after the first reply are the next one's start and are
// kept; once a reply has been taken, the next command's purge drops what came with it.
class SerialChunkTest : public SerialPortTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(SerialChunkTest, TheNextFrameThatCameWithTheEndOfAForeignOneIsKept) {
  const ChunkCase& c = GetParam();
  auto p = MakeSerialProtocol(c.mini, 3);
  ASSERT_TRUE(p->SendCommand("PV SY 112"));
  pty_.ReadAll(10ms);
  const std::string both = c.foreign + c.answer;
  const size_t split = c.foreign.size() + 3;  // the answer's start byte and address digits
  pty_.Write(both.substr(0, 4));
  std::thread rest([&] {
    std::this_thread::sleep_for(20ms);
    pty_.Write(both.substr(4, split - 4));
    std::this_thread::sleep_for(20ms);
    pty_.Write(both.substr(split));
  });
  std::string reply;
  EXPECT_EQ(p->ReadResponse(reply), 0);
  rest.join();
  EXPECT_EQ(reply, "PV SY 112 7");
}

TEST_P(SerialChunkTest, WhatCameAfterATakenReplyIsDroppedByTheNextCommand) {
  const ChunkCase& c = GetParam();
  auto p = MakeSerialProtocol(c.mini, 3);
  ASSERT_TRUE(p->SendCommand("GP"));
  pty_.ReadAll(10ms);
  pty_.Write(c.first + c.second.substr(0, 5));
  std::string reply;
  EXPECT_EQ(p->ReadResponse(reply), 0);
  EXPECT_EQ(reply, "GP A");
  ASSERT_TRUE(p->SendCommand("GP"));
  pty_.ReadAll(10ms);
  pty_.Write(c.third);
  EXPECT_EQ(p->ReadResponse(reply), 0);
  EXPECT_EQ(reply, "GP C");
}

INSTANTIATE_TEST_SUITE_P(Framings, SerialChunkTest, ::testing::ValuesIn(kChunkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
