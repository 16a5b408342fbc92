// The port settings as the communications set-up keeps them: profile keys and defaults,
// and the rows of the port settings lists in both directions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/profile.h"
#include "link/comm_settings.h"
#include "link/serial_devices.h"
#include "support/temp_dir.h"

namespace {

// Keys are built from the port number: "COM" plus the number for the line settings, with
// "_Protocol" added for the protocol. A port with no entry reads as 38400,N,8,1 and protocol 1.
TEST(CommSettings, KeysAndDefaults) {
  EXPECT_EQ(CommPortKey(3), "COM3");
  EXPECT_EQ(CommProtocolKey(12), "COM12_Protocol");
  MemoryProfile profile;
  EXPECT_EQ(FormatLineSettings(ReadPortLineSettings(profile, 4)), "38400,N,8,1");
  EXPECT_EQ(ReadPortProtocol(profile, 4), 1);
  // A text the parser refuses leaves the defaults.
  profile.WriteString("Comm", "COM4", "fast please");
  EXPECT_EQ(FormatLineSettings(ReadPortLineSettings(profile, 4)), "38400,N,8,1");
}

// The default device of COM n is /dev/ttyS(n-1): port 1 gives ttyS0 and port 12 gives ttyS11. A
// written choice is stored under "COM12_Device" in the "Comm" section.
TEST(CommSettings, TheDeviceOfAPort) {
  EXPECT_EQ(CommDeviceKey(2), "COM2_Device");
  MemoryProfile profile;
  EXPECT_EQ(ReadPortDevice(profile, 1), "/dev/ttyS0");
  EXPECT_EQ(ReadPortDevice(profile, 12), "/dev/ttyS11");
  WritePortDevice(profile, 12, "/dev/ttyUSB0");
  EXPECT_EQ(profile.GetString("Comm", "COM12_Device", ""), "/dev/ttyUSB0");
  EXPECT_EQ(ReadPortDevice(profile, 12), "/dev/ttyUSB0");
  WritePortDevice(profile, 12, "");  // an empty choice goes back to the default
  EXPECT_EQ(ReadPortDevice(profile, 12), "/dev/ttyS11");
}

// Builds a fake device folder in a temporary directory. The expected order is the by-id links
// sorted by name, then the ttyUSB and ttyACM adapters, then the ttyS lines. Within each family the
// numbers sort by value, so 2 comes before 10. Left out are ttySAC0, tty0, console, the bare
// "ttyUSB" and the ttyS5 folder.
TEST(SerialDevices, StableNamesFirstThenAdaptersThenBuiltInLines) {
  TempDir dev;
  namespace fs = std::filesystem;
  fs::create_directories(dev.File("serial/by-id"));
  for (const char* name : {"ttyS10", "ttyS2", "ttyS0", "ttyACM0", "ttyUSB10", "ttyUSB2", "ttyUSB0",
                           "ttySAC0", "tty0", "console", "ttyUSB"})
    std::ofstream(dev.File(name)) << "";
  fs::create_directory(dev.File("ttyS5"));  // a folder is no device
  // The targets climb two folders out of serial/by-id, so the links resolve to files made in the
  // same temporary folder.
  fs::create_symlink("../../ttyUSB0", dev.File("serial/by-id/usb-FTDI_FT232R_A1-if00-port0"));
  fs::create_symlink("../../ttyACM0", dev.File("serial/by-id/usb-Arduino_Uno_75-if00"));
  const std::vector<std::string> expected = {
      dev.File("serial/by-id/usb-Arduino_Uno_75-if00"), dev.File("serial/by-id/usb-FTDI_FT232R_A1-if00-port0"),
      dev.File("ttyUSB0"), dev.File("ttyUSB2"), dev.File("ttyUSB10"), dev.File("ttyACM0"),
      dev.File("ttyS0"),   dev.File("ttyS2"),   dev.File("ttyS10")};
  EXPECT_EQ(ListSerialDevices(dev.path()), expected);
  // A folder that does not exist gives an empty list, not a failure.
  EXPECT_TRUE(ListSerialDevices(dev.File("missing")).empty());
}

// Baud rows 0 to 5 run from 1200 to 38400. Data/parity rows 0 to 2 are 7 bits with none, odd and
// even parity, rows 3 to 5 are the same with 8 bits, and row 6 is 8 bits, no parity, two stop
// bits. Values without a row fall back: 600 and 115200 baud show as row 5, and mark or space
// parity shows as the no-parity row for its bit count.
TEST(CommSettings, RowsFromSettings) {
  struct Case {
    const char* mode;
    int baud, dataParity;
  };
  const Case cases[] = {
      {"1200,N,7,1", 0, 0},  {"2400,O,7,1", 1, 1}, {"4800,E,7,1", 2, 2},  {"9600,N,8,1", 3, 3},
      {"19200,O,8,1", 4, 4}, {"38400,E,8,1", 5, 5}, {"9600,N,8,2", 3, 6}, {"600,N,8,1", 5, 3},
      {"115200,M,8,1", 5, 3}, {"9600,S,7,1", 3, 0}, {"9600,E,7,2", 3, 2},  // 7 bits, 2 stop: the 7-bit row
  };
  for (const Case& c : cases) {
    LineSettings s;
    ASSERT_TRUE(BuildLineSettings(c.mode, s)) << c.mode;
    const PortSettingsRows rows = RowsFromLineSettings(s);
    EXPECT_EQ(rows.baud, c.baud) << c.mode;
    EXPECT_EQ(rows.dataParity, c.dataParity) << c.mode;
  }
}

// Each run starts from a record that matches no row: 600 baud, mark parity, two stop bits. Every
// field of the saved text must therefore come from the chosen rows; for example, rows {3, 6} give
// "9600,N,8,2". The protocol 0 passed in must appear under COM7_Protocol, and reading the saved
// text back must give the same rows.
TEST(CommSettings, RowsWrittenBackAndSaved) {
  struct Case {
    int baud, dataParity;
    const char* mode;
  };
  const Case cases[] = {
      {3, 6, "9600,N,8,2"}, {2, 2, "4800,E,7,1"}, {5, 3, "38400,N,8,1"}, {0, 1, "1200,O,7,1"},
      {4, 4, "19200,O,8,1"}, {1, 5, "2400,E,8,1"}, {1, 0, "2400,N,7,1"},
  };
  for (const Case& c : cases) {
    MemoryProfile profile;
    LineSettings s;
    BuildLineSettings("600,M,8,2", s);
    ApplyPortSettingsRows({c.baud, c.dataParity}, s);
    WritePortSettings(profile, 7, s, 0);
    EXPECT_EQ(profile.GetString("Comm", "COM7", ""), c.mode);
    EXPECT_EQ(profile.GetInt("Comm", "COM7_Protocol", -1), 0);
    // And shown again as they were chosen.
    const PortSettingsRows back = RowsFromLineSettings(ReadPortLineSettings(profile, 7));
    EXPECT_EQ(back.baud, c.baud) << c.mode;
    EXPECT_EQ(back.dataParity, c.dataParity) << c.mode;
  }
}

}  // namespace
