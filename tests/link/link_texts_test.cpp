// The link's fixed texts and small helpers: port status and baud names, the controller's
// rejection texts, protocol names, line settings, the block check and the command port.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>

#include "link/com_protocol.h"
#include "link/controller_port.h"
#include "link/device_errors.h"
#include "link/line_settings.h"
#include "link/port_status.h"
#include "link/serial_port.h"

namespace {

TEST(LinkTexts, PortStatusAndBaudRows) {
  // Status codes index a fixed text table; 7 and 9 are the timeout and protocol-error codes that
  // the reply tests expect.
  EXPECT_STREQ(PortStatusText(0), "Communications status OK");
  EXPECT_STREQ(PortStatusText(5), "Overrrun Error detected in response");  // the controller's spelling
  EXPECT_STREQ(PortStatusText(7), "Timeout waiting for response");
  EXPECT_STREQ(PortStatusText(9), "Protocol error in response");
  // Codes past the table's ends, 10 and -1, still give some text, so any status can be printed.
  EXPECT_STRNE(PortStatusText(10), nullptr);
  EXPECT_STRNE(PortStatusText(-1), nullptr);
  EXPECT_STREQ(BaudRateText(0), "600");
  EXPECT_STREQ(BaudRateText(6), "38400");
}

TEST(LinkTexts, SerialTimeoutPerRate) {
  const int rates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 115200};
  // 115200 gets the same 2142 ms as 38400, and 600 the longest at 3000 ms.
  const int ms[] = {3000, 2500, 2333, 2250, 2200, 2166, 2142, 2142};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(SerialByteTimeout(BaudIndexOf(rates[i])).count(), ms[i]) << rates[i];
  }
}

TEST(DeviceErrors, TableHasFourRunsEndingInMarkers) {
  // A set counts distinct numbers, so a duplicated row shows as fewer than 110; 110 is 43 + 11 +
  // 48 + 8, the sizes of the runs 0–42, 90–100, 0x8000–0x802F and 0xC000–0xC007 whose last rows
  // are the markers checked below.
  std::set<unsigned> numbers;
  for (const auto& row : DeviceErrorTable) numbers.insert(row.number);
  EXPECT_EQ(numbers.size(), 110u);
  EXPECT_EQ(DeviceErrorText(0), "Invalid Command");
  EXPECT_EQ(DeviceErrorText(3), "Value out of Range");
  EXPECT_EQ(DeviceErrorText(42), "LAST_NOXX");
  EXPECT_EQ(DeviceErrorText(90), "Minicomputer Protocol Required");
  EXPECT_EQ(DeviceErrorText(97), "Undefined Error");
  EXPECT_EQ(DeviceErrorText(100), "LAST_NO9X");
  EXPECT_EQ(DeviceErrorText(0x8000), "Empty Configuration");
  EXPECT_EQ(DeviceErrorText(0x800C), "Value Out of Range");
  EXPECT_EQ(DeviceErrorText(0x802F), "LAST COMMSERV CRITICAL");
  EXPECT_EQ(DeviceErrorText(0xC000), "Internal Flash Error");
  EXPECT_EQ(DeviceErrorText(0xC007), "LAST COMMSERV FATAL");
}

TEST(DeviceErrors, NumbersWithoutARowGetAFallbackNamingThem) {
  // Numbers just outside each run, and the int extremes, are named in decimal, so 0x8030 reads
  // "Unknown device error 32816".
  for (int n : {43, 89, 101, 0x7FFF, 0x8030, 0xBFFF, 0xC008, -1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(DeviceErrorText(n), "Unknown device error " + std::to_string(n)) << n;
  }
}

TEST(LinkTexts, ProtocolNames) {
  // The two blanks after "Terminal" are part of the name.
  EXPECT_STREQ(PROTOCOL_NAMES[0], "Terminal  (CR)");
  EXPECT_STREQ(PROTOCOL_NAMES[1], "Minicomputer (LRC)");
  EXPECT_STREQ(PROTOCOL_NAMES[2], "Brenmoor over IP");
}

TEST(LineSettings, ParsesAndFormatsModeText) {
  LineSettings s;
  ASSERT_TRUE(BuildLineSettings("600,E,7,1", s));
  EXPECT_EQ(s.BaudRate, 600);
  EXPECT_EQ(s.Parity, kParityEven);
  EXPECT_EQ(s.ByteSize, 7);
  EXPECT_EQ(s.StopBits, kOneStopBit);
  // Blanks around fields and a lower-case parity letter are accepted.
  ASSERT_TRUE(BuildLineSettings(" 9600 , n , 8 , 2 ", s));
  EXPECT_EQ(FormatLineSettings(s), "9600,N,8,2");
  // "1.5" stop bits is accepted but formats as 2.
  ASSERT_TRUE(BuildLineSettings("1200,S,8,1.5", s));
  EXPECT_EQ(FormatLineSettings(s), "1200,S,8,2");

  LineSettings kept;
  for (const char* bad : {"", "38400", "38400,N,8", "38400,X,8,1", "38400,N,9,1", "abc,N,8,1", "38400,N,8,3",
                          "38400,N,8,1,1", "-5,N,8,1"}) {
    EXPECT_FALSE(BuildLineSettings(bad, kept)) << bad;
  }
  // After every refusal `kept` still formats as 38400,N,8,1, so a refused text leaves none of its
  // fields behind.
  EXPECT_EQ(FormatLineSettings(kept), "38400,N,8,1");
}

TEST(Lrc, XorOfTheBytes) {
  // '0' '1' "PV SY 111" ETX worked out by hand: 0x3F.
  EXPECT_EQ(ComputeLrc(std::string("01PV SY 111\x03")), 0x3F);
  // '0' ^ '0' is 0, 'L' ^ 'O' is 0x4C ^ 0x4F = 0x03, and ETX 0x03 cancels it, giving 0.
  EXPECT_EQ(ComputeLrc(std::string("00LO\x03")), 0x00);
  EXPECT_EQ(ComputeLrc(""), 0x00);
}

TEST(ControllerPort, FixedUnlessTestsOverrideIt) {
  const char* saved = std::getenv("TOLVANE_CONTROLLER_PORT");
  // The value is copied, because the pointer getenv gives may not survive the setenv calls below.
  std::string keep = saved ? saved : "";
  unsetenv("TOLVANE_CONTROLLER_PORT");
  EXPECT_EQ(ControllerTcpPort(), 7734);
  setenv("TOLVANE_CONTROLLER_PORT", "40123", 1);
  EXPECT_EQ(ControllerTcpPort(), 40123);
  // Zero, a value past 65535, trailing letters, a sign and the empty text all fall back to 7734.
  for (const char* bad : {"0", "65536", "12x", "-1", ""}) {
    setenv("TOLVANE_CONTROLLER_PORT", bad, 1);
    EXPECT_EQ(ControllerTcpPort(), 7734) << bad;
  }
  // Restores the variable as it was, so later tests in the process see the same environment.
  if (saved) setenv("TOLVANE_CONTROLLER_PORT", keep.c_str(), 1);
  else unsetenv("TOLVANE_CONTROLLER_PORT");
}

}  // namespace
