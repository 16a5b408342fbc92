// Program codes edited as a technician edits them: Enter on the code list, keys typed into
// whatever has the focus in the real value dialog, Enter again. What the document then
// holds and what the simulated controller received are read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "config/device_session.h"
#include "foundation/document.h"
#include "foundation/profile.h"
#include "link/link_timeouts.h"
#include "link/tcp_port.h"
#include "link/terminal_protocol.h"
#include "support/scripted_messages.h"
#include "support/simulated_controller.h"
#include "views/param_list_view.h"
#include "views/value_edit_checks.h"
#include "views/views_test_support.h"

namespace {

using namespace std::chrono_literals;

class TestSessionDoc : public Document, public DeviceSession {
 public:
  void OnValuesChanged() override { UpdateAllViews(nullptr); }
};

QWidget* Focused(QWidget& window) { return window.focusWidget() ? window.focusWidget() : &window; }

// The user at the value dialog: each key goes to the widget that has the focus then.
void TypeInto(QWidget& dialog, const char* keys) {
  for (const char* k = keys; *k != '\0'; ++k) QTest::keyClick(Focused(dialog), *k);
}

class TypedValueEdits : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    EnsureLiterals();
    SetProfile(&profile);
    controller.SetCode("CF", 102, "012.00");
    controller.SetCode("SY", 737, "06:00A");
    controller.SetCode("SY", 721, "0");
    controller.SetCode("SY", 723, "0");
    doc.m_pProtocol = std::make_unique<TerminalProtocol>(
        std::make_unique<TCPPort>("127.0.0.1", controller.StartTcp()), kTerminalProtocolType, 1);
    doc.ConnectionState = Online() ? 2 : 1;
    doc.AddView(&list);
    list.OnInitialUpdate();
    list.show();
    QApplication::setActiveWindow(&list);
  }
  void TearDown() override {
    doc.RemoveView(&list);
    SetProfile(nullptr);
  }
  bool Online() const { return GetParam(); }

  // Puts the focus on the code's row, presses Enter, and lets `user` work the dialog that
  // opens. Returns what the list's edit said.
  void EditWithKeys(DBParam& code, const std::function<void(QDialog&)>& user) {
    doc.m_nSelectedFolder = code.m_nFolder >= 13 ? 13 + code.m_nInstance : code.m_nFolder;
    list.RefillParamList();
    for (int r = 0; r < list.topLevelItemCount(); ++r)
      if (list.RecordOfRow(r) == &code) list.setCurrentItem(list.topLevelItem(r));
    ASSERT_EQ(list.RecordOfRow(list.indexOfTopLevelItem(list.currentItem())), &code);
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      opened = true;
      user(*dialog);
      // A refused value leaves the dialog open: the user gives up.
      if (dialog->isVisible()) QTest::keyClick(Focused(*dialog), Qt::Key_Escape);
    });
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_TRUE(opened);
  }

  // A text code. A folder's chain runs on into the next: the last folder that reaches it.
  DBParam* FlowRateDescriptor() {
    DBParam* found = nullptr;
    for (int slot = kFolderCount - 1; slot >= 0 && found == nullptr; --slot)
      found = FindRecord(doc, "112 Flow Rate Descriptor", slot);
    return found;
  }

  MemoryProfile profile;
  ScriptedMessages messages;
  ScopedLinkTimeouts timeouts{LinkTimeouts{300ms, 300ms, 150ms}};
  SimulatedController controller;
  TestSessionDoc doc;
  CParamListView list;
};

TEST_P(TypedValueEdits, KeysTypedValueStoredCommandSent) {
  constexpr const char* kRange102 = "Enter a number between 0 and 999.99.";
  struct Case {
    const char* code;
    int slot;
    const char* before;   // the code's value when the dialog opens
    const char* keys;     // typed over the selected value, then Enter
    const char* stored;   // the value the document holds afterwards, as the list shows it
    const char* sent;     // the command the controller got online; null: none
    const char* refusal;  // the message of a refused value; null: none
  };
  const Case cases[] = {
      {"102 Pulse Out 1 Pulses/Amount", 1, "12", "25", "025.00", "PC CF 102 25", nullptr},
      {"102 Pulse Out 1 Pulses/Amount", 1, "12", "7.5", "007.50", "PC CF 102 7.5", nullptr},
      {"737 Summary Report Print Time", 10, "06:00A", "01:30p", "01:30P", "PC SY 737 01:30P", nullptr},
      {"737 Summary Report Print Time", 10, "06:00A", "13:00P", "06:00A", nullptr, kTimeStringMessage},
      {"721 IP Address", 1, "0", "192.168.1.1", "3232235777", "PC SY 721 3232235777", nullptr},
      {"723 Gateway", 1, "0", "10.0.0.5", "0167772165", "PC SY 723 167772165", nullptr},
      {"102 Pulse Out 1 Pulses/Amount", 1, "12", "12abc", "012.00", nullptr, kRange102},
      {"102 Pulse Out 1 Pulses/Amount", 1, "12", "12 SY 111 9", "012.00", nullptr, kRange102},
      {"102 Pulse Out 1 Pulses/Amount", 1, "12", "abc", "012.00", nullptr, kRange102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " <- " + c.keys);
    DBParam& code = *FindRecord(doc, c.code, c.slot);
    doc.SetValueFromText(code, c.before);
    doc.SetModifiedFlag(false);
    controller.ClearCommands();
    messages.Clear();
    EditWithKeys(code, [&](QDialog& dialog) {
      TypeInto(dialog, c.keys);
      QTest::keyClick(Focused(dialog), Qt::Key_Return);
    });
    EXPECT_EQ(doc.FormatValue(code), c.stored);
    std::vector<std::string> sent;
    if (Online() && c.sent) sent.push_back(c.sent);
    EXPECT_EQ(controller.Commands(), sent);
    EXPECT_EQ(messages.texts(), c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
    EXPECT_EQ(doc.IsModified(), c.refusal == nullptr);
  }
}

// Letters beyond ASCII typed into a text code: the document holds, and the controller
// gets, the bytes of the code page that the options choose.
TEST_P(TypedValueEdits, TextCodeLettersInTheChosenCodePage) {
  DBParam* found = FlowRateDescriptor();
  ASSERT_NE(found, nullptr);
  DBParam& code = *found;
  controller.SetCode("SY", 112, "GAL");
  struct Case {
    int char_set;          // "Character set for Text Program Codes"
    const char16_t* keys;  // typed over the selected value, then Enter
    const char* bytes;     // stored and sent; null: refused
    const char* named = nullptr;  // how the refusal names the character
  };
  const Case cases[] = {
      {0, u"\u00E4\u00F6", "\x84\x94"},        // 852: a umlaut, o umlaut
      {1, u"\u0410\u042F\u0436", "\x80\x9F\xA6"},  // 866: A, Ya, zhe
      {1, u"L/m", "L/m"},                   // ASCII as it always was
      {0, u"\u0416", nullptr, "\"\xD0\x96\" (U+0416)"},  // 852 holds no Cyrillic
      {0, u"a\u00ACb", "a\xAA" "b"},          // 852's not sign
      {0, u"Z\u030C\u0165", "\xA6\x9C"},      // Z and a combining caron: one letter
      {1, u"\u0418\u0306\u044F", "\x89\xEF"},  // И and a breve
      {0, u"L\u200B/m", nullptr, "U+200B"},  // zero width space
      {1, u"\u0416\u00AD", nullptr, "U+00AD"},  // soft hyphen: not in 866
      {1, u"Z\u030C", nullptr, "\"\xC5\xBD\" (U+017D)"},
  };
  for (const Case& c : cases) {
    const QString keys = QString::fromUtf16(c.keys);
    SCOPED_TRACE(keys.toStdString());
    profile.WriteInt("ParamView", "TextCharSet", c.char_set);
    doc.SetValueFromText(code, "GAL");
    controller.ClearCommands();
    messages.Clear();
    EditWithKeys(code, [&](QDialog& dialog) {
      for (QChar k : keys)
        QTest::sendKeyEvent(QTest::Click, Focused(dialog), static_cast<Qt::Key>(k.toUpper().unicode()), QString(k),
                            Qt::NoModifier);
      QTest::keyClick(Focused(dialog), Qt::Key_Return);
    });
    const std::string stored = doc.FormatValue(code);
    EXPECT_EQ(stored.substr(0, stored.find_last_not_of(' ') + 1), c.bytes ? c.bytes : "GAL");
    std::vector<std::string> sent;
    if (Online() && c.bytes) sent.push_back(std::string("PC SY 112 ") + c.bytes);
    EXPECT_EQ(controller.Commands(), sent);
    EXPECT_EQ(messages.texts().size(), c.bytes ? 0u : 1u);
    if (c.named && !messages.texts().empty()) {
      EXPECT_NE(messages.texts()[0].find(std::string("The character ") + c.named + " cannot be stored"), std::string::npos)
          << messages.texts()[0];
    }
    // The list shows the letters that were typed.
    if (c.bytes) {
      EXPECT_EQ(list.currentItem()->text(1).trimmed(), keys.normalized(QString::NormalizationForm_C));
    }
  }
}

// A control character pasted into a text code: the dialog names it and stays open, and
// nothing reaches the controller, as no frame could carry it.
TEST_P(TypedValueEdits, APastedFramingByteIsRefusedByName) {
  DBParam* found = FlowRateDescriptor();
  ASSERT_NE(found, nullptr);
  DBParam& code = *found;
  controller.SetCode("SY", 112, "GAL");
  struct Case {
    QString pasted;
    const char* named;
  };
  // Three characters: as many as the code holds, so that only the byte stops them.
  const Case cases[] = {
      {QStringLiteral("L\rm"), "a carriage return (CR)"},
      {QStringLiteral("L\nm"), "a line feed (LF)"},
      {QStringLiteral("L") + QChar(0x02) + QStringLiteral("m"), "a start-of-text character (STX)"},
      {QStringLiteral("L") + QChar(0x03) + QStringLiteral("m"), "an end-of-text character (ETX)"},
      {QStringLiteral("L") + QChar(0x00) + QStringLiteral("m"), "a null character (NUL)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    doc.SetValueFromText(code, "GAL");
    doc.SetModifiedFlag(false);
    controller.ClearCommands();
    messages.Clear();
    QString field;
    bool stayed = false;
    EditWithKeys(code, [&](QDialog& dialog) {
      QApplication::clipboard()->setText(c.pasted);
      QTest::keyClick(Focused(dialog), Qt::Key_V, Qt::ControlModifier);
      if (auto* edit = qobject_cast<QLineEdit*>(Focused(dialog))) field = edit->text();
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
      stayed = dialog.isVisible();
    });
    EXPECT_EQ(field, c.pasted);  // the paste reached the field whole
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{std::string("The new value holds ") + c.named + ", which cannot be sent in a frame."});
    EXPECT_TRUE(controller.Commands().empty());
    EXPECT_FALSE(doc.IsModified());
    const std::string stored = doc.FormatValue(code);
    EXPECT_EQ(stored.substr(0, stored.find_last_not_of(' ') + 1), "GAL");
  }
}

TEST_P(TypedValueEdits, NothingStoredLeavesTheDocumentUnmodified) {
  // A read-only code: Enter shows why it cannot be set.
  DBParam& date = *FindRecord(doc, "101 Date{O}", 5);
  doc.m_nSelectedFolder = 5;
  list.RefillParamList();
  list.setCurrentItem(list.topLevelItem(0));
  ASSERT_EQ(list.RecordOfRow(0), &date);
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kReadOnlyCodeMessage});
  EXPECT_FALSE(doc.IsModified());

  // A dialog left with Escape.
  DBParam& pulses = *FindRecord(doc, "102 Pulse Out 1 Pulses/Amount");
  EditWithKeys(pulses, [](QDialog& dialog) { TypeInto(dialog, "25"); });
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(controller.Commands().empty());

  if (!Online()) return;
  // A value the controller refuses.
  controller.AddFaultFor("PC", SimulatedController::Reject(24));
  messages.Clear();
  EditWithKeys(pulses, [](QDialog& dialog) {
    TypeInto(dialog, "25");
    QTest::keyClick(Focused(dialog), Qt::Key_Return);
  });
  EXPECT_EQ(controller.Commands(), std::vector<std::string>{"PC CF 102 25"});
  ASSERT_EQ(messages.texts().size(), 1u);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.FormatValue(pulses), "000.00");
}

INSTANTIATE_TEST_SUITE_P(Connection, TypedValueEdits, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Online" : "Offline");
                         });

}  // namespace
