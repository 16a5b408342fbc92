// The communications set-up and port settings dialogs, offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "widgets/context_help.h"
#include "foundation/profile.h"
#include "link/comm_setup_dlg.h"
#include "support/scripted_messages.h"
#include "link/comm_settings.h"
#include "link/port_settings_dlg.h"
#include "support/temp_dir.h"

namespace {

// The fixture installs its in-memory profile as the one the dialogs read and write, and clears it
// again on teardown. That keeps later tests from reaching a profile that no longer exists.
// ScriptedMessages collects message boxes as texts instead of showing them.
class CommSetup : public ::testing::Test {
 protected:
  // Replaces a field's number as the user does: select it all, type.
  static void TypeInto(QLineEdit* field, const char* keys) {
    field->setFocus();
    // Ctrl+A selects the whole field, so the typed keys replace its old text instead of being
    // added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(keys));
  }
  CommSetup() { SetProfile(&profile); }
  ~CommSetup() override { SetProfile(nullptr); }
  MemoryProfile profile;
  ScriptedMessages messages;
};

// TCP/IP sits at row 0, with Com 1 to Com 99 after it. That makes 100 rows, and the row index
// equals the COM port number. 0xC0A80001 splits into the octets 192, 168, 0, 1. The settings
// button is enabled only while a COM row is chosen.
TEST_F(CommSetup, PortRowsAddressAndTheSettingsButton) {
  CCommSetupDialog dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Corrant.net Communications Setup"));
  dlg.m_nPort = 0;
  dlg.m_dwAddress = 0xC0A80001;
  dlg.OnInitDialog();
  ASSERT_EQ(dlg.PortCombo()->count(), 100);
  EXPECT_EQ(dlg.PortCombo()->itemText(0), QStringLiteral("TCP/IP"));
  EXPECT_EQ(dlg.PortCombo()->itemText(3), QStringLiteral("Com 3"));
  EXPECT_EQ(dlg.PortCombo()->itemText(99), QStringLiteral("Com 99"));
  EXPECT_EQ(dlg.Octet(0)->text(), QStringLiteral("192"));
  EXPECT_EQ(dlg.Octet(3)->text(), QStringLiteral("1"));
  EXPECT_FALSE(dlg.PortSettingsButton()->isEnabled());
  EXPECT_EQ(GetContextHelpId(&dlg), 140);
  dlg.PortCombo()->setCurrentIndex(7);
  EXPECT_TRUE(dlg.PortSettingsButton()->isEnabled());
  dlg.PortCombo()->setCurrentIndex(0);
  EXPECT_FALSE(dlg.PortSettingsButton()->isEnabled());

  dlg.PortCombo()->setCurrentIndex(12);
  TypeInto(dlg.Octet(0), "10");
  TypeInto(dlg.Octet(3), "105");
  dlg.accept();  // a unit address a serial frame cannot carry
  EXPECT_EQ(messages.texts().size(), 1u);
  EXPECT_EQ(dlg.result(), 0);
  TypeInto(dlg.Octet(3), "5");
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nPort, 12);
  EXPECT_EQ(dlg.m_dwAddress, 0x0AA80005u);
  // Over TCP/IP every octet is the address's own.
  dlg.PortCombo()->setCurrentIndex(0);
  TypeInto(dlg.Octet(3), "200");
  dlg.accept();
  // 0xC8 is 200. It is accepted on TCP/IP without a further message, so the message count stays at
  // 1.
  EXPECT_EQ(dlg.m_dwAddress, 0x0AA800C8u);
  EXPECT_EQ(messages.texts().size(), 1u);
}

TEST_F(CommSetup, TypingAnAddressAsTheDialogOpensReplacesTheOldOne) {
  CCommSetupDialog dlg;
  dlg.m_nPort = 0;
  dlg.m_dwAddress = 0x7F000001;  // 127.0.0.1
  dlg.OnInitDialog();
  dlg.show();
  // The dialog must be the active window before the focus checks below can hold.
  QApplication::setActiveWindow(&dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.Octet(0)->setFocus(Qt::ActiveWindowFocusReason);  // where the dialog puts the focus
  ASSERT_EQ(QApplication::focusWidget(), dlg.Octet(0));
  // Each key goes where the focus is, as a user's keys do.
  for (char c : std::string("10.1.2.3")) QTest::keyClick(QApplication::focusWidget(), c);
  dlg.accept();
  EXPECT_EQ(dlg.m_dwAddress, 0x0A010203u);
}

// A port from a damaged file names no row: no port shows as chosen, the port settings
// stay shut, and OK waits until the user picks one with the keys.
struct OutOfRangePort {
  const char* name;
  // The port number as stored in the profile, outside the 0 to 99 rows of the list.
  int file_port;
  int downs;        // Down keys into the port list
  int chosen;       // the port OK takes
  int settings_of;  // the COM port whose settings open; 0 none
};
// Lets gtest name a failing case by its name field instead of dumping its bytes.
void PrintTo(const OutOfRangePort& c, std::ostream* os) { *os << c.name; }

// Parameterised on CommSetup, so every case also gets the fixture's profile and scripted messages.
class CommSetupPortOutOfRange : public CommSetup, public ::testing::WithParamInterface<OutOfRangePort> {};

TEST_P(CommSetupPortOutOfRange, ShowsNoChoiceAndOkWaitsForOne) {
  const OutOfRangePort& c = GetParam();
  CCommSetupDialog dlg;
  dlg.m_nPort = c.file_port;
  dlg.m_dwAddress = 0x0A000107;
  std::vector<int> settings_opened;
  // The settings dialog is never shown. The hook records the COM port it was built for and
  // cancels, so the test can see whether it opened and for which port.
  dlg.runPortSettings = [&](CPortSettings& ps) {
    settings_opened.push_back(ps.m_nPort);
    ps.reject();
    return false;
  };
  dlg.OnInitDialog();
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  QPushButton* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  ASSERT_NE(ok, nullptr);

  // With no row chosen the list shows empty text, the button is disabled, and a click on it opens
  // nothing.
  EXPECT_EQ(dlg.PortCombo()->currentIndex(), -1);
  EXPECT_EQ(dlg.PortCombo()->currentText(), QString());
  EXPECT_FALSE(dlg.PortSettingsButton()->isEnabled());
  QTest::mouseClick(dlg.PortSettingsButton(), Qt::LeftButton);
  EXPECT_TRUE(settings_opened.empty());

  // OK with no port gives exactly one message, keeps the dialog open and moves the focus to the
  // port list. That is where the Down keys below land.
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"Choose the port the controller is reached by: TCP/IP or a COM port."});
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(QApplication::focusWidget(), dlg.PortCombo());

  // From no choice, the first Down selects row 0 and each further one the next row. So 3 keys
  // reach COM 2, 1 key reaches TCP/IP, which has no settings, and 100 keys reach COM 99.
  for (int i = 0; i < c.downs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(dlg.PortSettingsButton()->isEnabled(), c.settings_of != 0);
  QTest::mouseClick(dlg.PortSettingsButton(), Qt::LeftButton);
  EXPECT_EQ(settings_opened, c.settings_of ? std::vector<int>{c.settings_of} : std::vector<int>{});
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nPort, c.chosen);
  // The address was typed by nobody and stays as set. The message count stays at 1, so the
  // successful OK shows nothing.
  EXPECT_EQ(dlg.m_dwAddress, 0x0A000107u);
  EXPECT_EQ(messages.texts().size(), 1u);
}

// The last argument names each instance after its name field. 0x7FFFFFFF is the largest int.
INSTANTIATE_TEST_SUITE_P(CommSetup, CommSetupPortOutOfRange,
                         ::testing::Values(OutOfRangePort{"Port100ThenCom2", 100, 3, 2, 2},
                                           OutOfRangePort{"PortMinus1ThenTcpIp", -1, 1, 0, 0},
                                           OutOfRangePort{"PortIntMaxThenCom99", 0x7FFFFFFF, 100, 99, 99}),
                         [](const ::testing::TestParamInfo<OutOfRangePort>& info) { return info.param.name; });

// COM 4 has no entry, so its settings open with the defaults. Accepting with baud row 3,
// data/parity row 6 and protocol row 0 saves "9600,N,8,2" and protocol 0 during OnPortSettings
// itself, before the set-up dialog is accepted.
TEST_F(CommSetup, PortSettingsOfAPortWithoutEntryAndSavingOnOk) {
  CCommSetupDialog dlg;
  dlg.m_nPort = 4;
  dlg.OnInitDialog();
  int shown = 0;
  dlg.runPortSettings = [&](CPortSettings& ps) {
    ++shown;
    EXPECT_EQ(ps.windowTitle(), QStringLiteral("Port Settings - COM4"));
    EXPECT_EQ(ps.BaudCombo()->currentText(), QStringLiteral("38400"));
    EXPECT_EQ(ps.DataParityCombo()->currentText(), QStringLiteral("8/None"));
    EXPECT_EQ(ps.ProtocolCombo()->currentText(), QStringLiteral("Minicomputer"));
    ps.BaudCombo()->setCurrentIndex(3);        // 9600
    ps.DataParityCombo()->setCurrentIndex(6);  // 8/None/2 Stop
    ps.ProtocolCombo()->setCurrentIndex(0);
    ps.accept();
    return true;
  };
  dlg.OnPortSettings();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(profile.GetString("Comm", "COM4", ""), "9600,N,8,2");
  EXPECT_EQ(profile.GetInt("Comm", "COM4_Protocol", -1), 0);

  // Opened again, it shows what was saved; Cancel writes nothing.
  dlg.runPortSettings = [&](CPortSettings& ps) {
    EXPECT_EQ(ps.BaudCombo()->currentIndex(), 3);
    EXPECT_EQ(ps.DataParityCombo()->currentIndex(), 6);
    EXPECT_EQ(ps.ProtocolCombo()->currentIndex(), 0);
    ps.BaudCombo()->setCurrentIndex(0);
    ps.reject();
    return false;
  };
  // The baud row was changed before Cancel, yet the saved text stays the same.
  dlg.OnPortSettings();
  EXPECT_EQ(profile.GetString("Comm", "COM4", ""), "9600,N,8,2");
}

// The folder holds two built-in lines, one ttyUSB and one ttyACM device and one by-id link. The
// list therefore has five entries: the link first and ttyS1 last.
TEST_F(CommSetup, ThePortsDeviceIsChosenFromThosePresentOrTyped) {
  TempDir dev;
  std::filesystem::create_directories(dev.File("serial/by-id"));
  for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0"}) std::ofstream(dev.File(name)) << "";
  std::filesystem::create_symlink("../../ttyUSB0", dev.File("serial/by-id/usb-FTDI-if00-port0"));
  CCommSetupDialog dlg;
  dlg.m_strDeviceFolder = dev.path();
  dlg.m_nPort = 2;
  dlg.OnInitDialog();
  // Runs the port settings as the user does: the device list has the focus, keys go there.
  const auto runWithKeys = [&](std::function<void(CPortSettings&, QComboBox*)> keys) {
    // Shows the dialog, makes it active and focuses the device list, then runs the keys. It
    // presses Return only if the keys left the dialog open, and reports acceptance from the
    // dialog's result.
    dlg.runPortSettings = [&](CPortSettings& ps) {
      ps.show();
      QApplication::setActiveWindow(&ps);
      ps.DeviceCombo()->setFocus();
      keys(ps, ps.DeviceCombo());
      if (ps.isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      return ps.result() == QDialog::Accepted;
    };
    dlg.OnPortSettings();
  };
  runWithKeys([&](CPortSettings& ps, QComboBox* device) {
    EXPECT_EQ(ps.windowTitle(), QStringLiteral("Port Settings - COM2"));
    ASSERT_EQ(device->count(), 5);
    EXPECT_EQ(device->itemText(0).toStdString(), dev.File("serial/by-id/usb-FTDI-if00-port0"));
    EXPECT_EQ(device->itemText(1).toStdString(), dev.File("ttyUSB0"));
    EXPECT_EQ(device->itemText(4).toStdString(), dev.File("ttyS1"));
    // COM2 has no saved device, so the list shows the default path. That path is not in the
    // temporary folder's list.
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyS1"));  // no choice yet: the default
    // Clearing the text and pressing Down picks row 0, the by-id link, which Return then saves
    // under COM2_Device.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the first device present
  });
  EXPECT_EQ(profile.GetString("Comm", "COM2_Device", ""), dev.File("serial/by-id/usb-FTDI-if00-port0"));

  // On reopening, the saved link shows as row 0. Text typed for a device that is not present is
  // saved exactly as typed, and ReadPortDevice returns it.
  runWithKeys([&](CPortSettings&, QComboBox* device) {
    EXPECT_EQ(device->currentIndex(), 0);  // the saved choice
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/dev/ttyUSB7"));  // not present now
  });
  EXPECT_EQ(profile.GetString("Comm", "COM2_Device", ""), "/dev/ttyUSB7");
  EXPECT_EQ(ReadPortDevice(profile, 2), "/dev/ttyUSB7");

  // Escape closes the dialog without accepting, so no Return follows and the earlier choice stays
  // saved.
  runWithKeys([&](CPortSettings&, QComboBox* device) {
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyUSB7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_EQ(profile.GetString("Comm", "COM2_Device", ""), "/dev/ttyUSB7");
}

// A CPortSettings built directly on a record, then initialised and accepted unchanged, must write
// the same mode back and keep protocol 1.
TEST_F(CommSetup, PortSettingsRoundTrips) {
  for (const char* mode : {"9600,N,8,2", "4800,E,7,1", "38400,N,8,1"}) {
    LineSettings record;
    ASSERT_TRUE(BuildLineSettings(mode, record));
    CPortSettings ps(2, &record);
    ps.m_nProtocol = 1;
    ps.OnInitDialog();
    ps.accept();
    EXPECT_EQ(FormatLineSettings(record), mode);
    EXPECT_EQ(ps.m_nProtocol, 1);
  }
}

}  // namespace
