#include "views/param_edit_dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "widgets/context_help.h"
#include "foundation/profile.h"
#include "support/modal_dialogs.h"
#include "support/scoped_profile.h"
#include "support/scripted_messages.h"
#include "views/value_edit_checks.h"
#include "widgets/ip_address_ctrl.h"
#include "views/views_test_support.h"

namespace {

class ValueEditDialogs : public ::testing::Test {
 protected:
  void SetUp() override { EnsureLiterals(); }

  // The dialog for a code holding `value`, initialised as exec() would and shown.
  std::unique_ptr<CGenParamEdit> Open(const char* name, const char* value, int slot = 1) {
    DBParam& item = *FindRecord(doc, name, slot);
    doc.SetValueFromText(item, value);
    std::unique_ptr<CGenParamEdit> d(MakeParamEditDialog(nullptr, item, FillParamEditFields(doc, item)));
    d->OnInitDialog();
    d->show();
    QApplication::setActiveWindow(d.get());
    return d;
  }
  template <typename T>
  static T* Control(QWidget& d, int id) {
    return d.findChild<T*>(QString::number(id));
  }
  // Keys typed one at a time into whatever has the focus, as the user types them.
  static void Type(QWidget& d, const char* keys) {
    for (const char* k = keys; *k != '\0'; ++k) QTest::keyClick(Focused(d), *k);
  }
  static void Press(QWidget& d, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Focused(d), key, mods);
  }
  static QWidget* Focused(QWidget& d) { return d.focusWidget() ? d.focusWidget() : &d; }
  static QString OctetText(QWidget& d, int i) {
    return Control<QWidget>(d, 1027)->findChild<QLineEdit*>(QStringLiteral("octet%1").arg(i))->text();
  }

  ScriptedMessages messages;
  ConfigDocument doc;
};

TEST_F(ValueEditDialogs, GeneralDialogShowsAndChecksTheValue) {
  auto d = Open("102 Pulse Out 1 Pulses/Amount", "12.5");
  EXPECT_EQ(d->DialogId(), 147);
  EXPECT_EQ(d->windowTitle(), "Tolvane Parameter Edit");
  EXPECT_EQ(Control<QLabel>(*d, 1010)->text(), "102 Pulse Out 1 Pulses/Amount");
  EXPECT_EQ(Control<QLabel>(*d, 1016)->text(), "012.50");
  QLineEdit* value = Control<QLineEdit>(*d, 1012);
  EXPECT_EQ(value->text(), "012.50");
  // The value has the focus, all of it selected: typing replaces it.
  EXPECT_EQ(Focused(*d), value);
  EXPECT_EQ(value->selectedText(), "012.50");
  EXPECT_EQ(Control<QLabel>(*d, 1015)->text(), "(0.00 - 999.99)");
  QComboBox* levels = Control<QComboBox>(*d, 1011);
  EXPECT_TRUE(levels->isEnabled());
  ASSERT_EQ(levels->count(), 3);
  EXPECT_EQ(levels->itemText(0), "Level 1");
  EXPECT_EQ(levels->currentIndex(), -1);  // level 0: none chosen
  EXPECT_EQ(GetContextHelpId(d.get()), 10102);

  Type(*d, "1000");
  Press(*d, Qt::Key_Return);
  EXPECT_NE(d->result(), QDialog::Accepted);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Enter a number between 0 and 999.99."});
  // The refused value is selected again for the next try.
  EXPECT_EQ(Focused(*d), value);
  EXPECT_EQ(value->selectedText(), "1000");

  Type(*d, " 25 ");
  Press(*d, Qt::Key_Tab);  // to the security level list
  EXPECT_EQ(Focused(*d), levels);
  Press(*d, Qt::Key_Down);
  Press(*d, Qt::Key_Down);
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->m_Fields.new_value, "25");  // blanks around a number are not sent
  EXPECT_EQ(d->m_Fields.security_index, 1);
}

TEST_F(ValueEditDialogs, TextCodeWithoutLevelAndTheTimeCheck) {
  auto code = Open("164 Level for Security Input", "2");
  EXPECT_FALSE(Control<QComboBox>(*code, 1011)->isEnabled());
  EXPECT_EQ(Control<QComboBox>(*code, 1011)->count(), 0);

  auto time = Open("737 Summary Report Print Time", "06:00A", 10);
  Type(*time, "13:00P");
  Press(*time, Qt::Key_Return);
  EXPECT_NE(time->result(), QDialog::Accepted);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kTimeStringMessage});
  Type(*time, "08:30a");
  Press(*time, Qt::Key_Return);
  EXPECT_EQ(time->result(), QDialog::Accepted);
  EXPECT_EQ(time->m_Fields.new_value, "08:30A");
}

TEST_F(ValueEditDialogs, TextCodeShowsItsValueWithoutThePadding) {
  auto d = Open("121 Position ID", "BAY 4", 5);
  EXPECT_EQ(Control<QLabel>(*d, 1016)->text(), "BAY 4");
  EXPECT_EQ(Control<QLineEdit>(*d, 1012)->text(), "BAY 4");
  Press(*d, Qt::Key_End);
  Type(*d, "A");
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->m_Fields.new_value, "BAY 4A");
}

// The slot of the folder that holds a code: a folder's chain runs on into the next
// folders, so the last one that reaches it.
int SlotOf(ConfigDocument& doc, const char* long_name) {
  for (int slot = kFolderCount - 1; slot >= 0; --slot)
    if (FindRecord(doc, long_name, slot)) return slot;
  return -1;
}

TEST_F(ValueEditDialogs, TextCodesShowAndTakeTheLettersOfTheChosenCodePage) {
  ScopedProfile profile;
  const char* const kCode = "112 Flow Rate Descriptor";
  const int slot = SlotOf(doc, kCode);
  ASSERT_GE(slot, 0);
  struct Case {
    int char_set;              // the option "Character set for Text Program Codes"
    const char* stored;        // the value before
    const char16_t* shown;     // as the dialog shows it
    const char16_t* typed;
    const char* sent;          // the value's bytes after OK; null when refused
    const char* refusal_part;  // a part of the message when refused
  } cases[] = {
      {0, "\x84\x94", u"\u00E4\u00F6", u"\u00F6\u00E4", "\x94\x84", nullptr},         // 852: ae oe
      {1, "\x80\x81", u"\u0410\u0411", u"\u0416\u044F", "\x86\xEF", nullptr},          // 866: Zhe, ya
      {1, "GAL", u"GAL", u"L/m", "L/m", nullptr},                                      // ASCII unchanged
      {0, "GAL", u"GAL", u"\u0416", nullptr, "\"\xD0\x96\" (U+0416) cannot be stored"},  // 852 has no Zhe
      {1, "GAL", u"GAL", u"\u00E4", nullptr, "\"\xC3\xA4\" (U+00E4)"},                  // 866 has no ae
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
    profile.WriteInt("ParamView", "TextCharSet", c.char_set);
    messages.Clear();
    auto d = Open(kCode, c.stored, slot);
    const QString shown = QString::fromUtf16(c.shown);
    EXPECT_EQ(Control<QLabel>(*d, 1016)->text(), shown);
    EXPECT_EQ(Control<QLineEdit>(*d, 1012)->text(), shown);
    TypeLetters(*d, QString::fromUtf16(c.typed));  // replaces the selected value
    Press(*d, Qt::Key_Return);
    if (c.sent) {
      EXPECT_TRUE(messages.texts().empty());
      EXPECT_EQ(d->result(), QDialog::Accepted);
      EXPECT_EQ(d->m_Fields.new_value, c.sent);
    } else {
      EXPECT_NE(d->result(), QDialog::Accepted);
      ASSERT_EQ(messages.texts().size(), 1u);
      EXPECT_NE(messages.texts()[0].find(c.refusal_part), std::string::npos) << messages.texts()[0];
      EXPECT_NE(messages.texts()[0].find(c.char_set == 0 ? "(code page 852)" : "(code page 866)"), std::string::npos);
      EXPECT_EQ(d->m_Fields.new_value, c.stored);
    }
  }
  // A value left as it was keeps its bytes, even one the page shows otherwise.
  profile.WriteInt("ParamView", "TextCharSet", 0);
  auto d = Open(kCode, "\x7F\x84", slot);
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->m_Fields.new_value, "\x7F\x84");
}

TEST_F(ValueEditDialogs, OptionList) {
  auto d = Open("201 Input 1 (DC)", "1");
  EXPECT_EQ(d->DialogId(), 148);
  QComboBox* options = Control<QComboBox>(*d, 1022);
  ASSERT_EQ(options->count(), 18);
  EXPECT_EQ(options->itemText(0), "00 NA");
  EXPECT_EQ(options->itemText(1), "01 Security");
  EXPECT_EQ(options->currentIndex(), 1);
  EXPECT_EQ(Focused(*d), options);
  EXPECT_FALSE(Control<QLineEdit>(*d, 1012)->isVisibleTo(d.get()));
  Press(*d, Qt::Key_End);
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(NewValueText(d->m_Fields), "17");

  // A stored value past the list selects no row, and OK without a choice is refused.
  auto past = Open("201 Input 1 (DC)", "40");
  EXPECT_EQ(Control<QComboBox>(*past, 1022)->currentIndex(), -1);
  Press(*past, Qt::Key_Return);
  EXPECT_NE(past->result(), QDialog::Accepted);
  EXPECT_EQ(messages.texts().back(), "Enter a number between 0 and 17.");
}

TEST_F(ValueEditDialogs, AlarmBoxes) {
  auto d = Open("611 Communications Alarm", "5");
  EXPECT_EQ(d->DialogId(), 149);
  EXPECT_TRUE(Control<QCheckBox>(*d, 1023)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(*d, 1024)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*d, 1025)->isChecked());
  EXPECT_EQ(Control<QCheckBox>(*d, 1025)->text(), "Energize  Alarm Relay 2");
  EXPECT_EQ(Focused(*d), Control<QCheckBox>(*d, 1023));
  Press(*d, Qt::Key_Space);  // clears 1023
  Press(*d, Qt::Key_Tab);
  Press(*d, Qt::Key_Space);  // sets 1024
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(NewValueText(d->m_Fields), "6");
}

TEST_F(ValueEditDialogs, IpAddressTakesATypedAddress) {
  auto d = Open("721 IP Address", "3232235777");
  EXPECT_EQ(d->DialogId(), 2008);
  ASSERT_NE(Control<QWidget>(*d, 1027), nullptr);
  const char* const shown[4] = {"192", "168", "1", "1"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(OctetText(*d, i), shown[i]);
  EXPECT_FALSE(Control<QLabel>(*d, 1016)->isVisibleTo(d.get()));
  EXPECT_FALSE(Control<QLabel>(*d, 1015)->isVisibleTo(d.get()));
  Type(*d, "10.0.0.5");
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->m_Fields.new_value, "167772165");
}

TEST_F(ValueEditDialogs, IpAddressFieldsMoveAndRefuse) {
  auto d = Open("723 Gateway", "0");
  // A third digit moves on, and the dot typed after it then only ends that number.
  Type(*d, "192.168.1.1");
  EXPECT_EQ(OctetText(*d, 0), "192");
  EXPECT_EQ(OctetText(*d, 1), "168");
  EXPECT_EQ(OctetText(*d, 2), "1");
  EXPECT_EQ(OctetText(*d, 3), "1");
  // Backspace empties the last field, then goes back to the one before.
  Press(*d, Qt::Key_Backspace);
  Press(*d, Qt::Key_Backspace);
  Press(*d, Qt::Key_Backspace);
  EXPECT_EQ(OctetText(*d, 2), "");
  EXPECT_EQ(OctetText(*d, 3), "");
  Type(*d, ".7");  // a dot in an empty field stays there
  EXPECT_EQ(OctetText(*d, 3), "");
  EXPECT_EQ(OctetText(*d, 2), "7");
  // 300 is refused with a message; the field keeps what it had.
  Type(*d, ".30");
  Type(*d, "0");
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"300 is not a valid entry. Please specify a value between 0 and 255."});
  EXPECT_EQ(OctetText(*d, 3), "30");
  Type(*d, "254");
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->m_Fields.new_value, IpValueText(0xC0A807FEu));  // 192.168.7.254
}

TEST_F(ValueEditDialogs, IpAddressTakesAPastedAddress) {
  auto d = Open("728 Printer IP Address", "0");
  QApplication::clipboard()->setText(QStringLiteral(" 10.20.30.40 "));
  Press(*d, Qt::Key_V, Qt::ControlModifier);
  const char* const pasted[4] = {"10", "20", "30", "40"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(OctetText(*d, i), pasted[i]);
  QApplication::clipboard()->setText(QStringLiteral("10.20.30.400"));
  Press(*d, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{CIPAddressCtrl::kPasteRefused});
  EXPECT_EQ(OctetText(*d, 3), "40");
  Press(*d, Qt::Key_Return);
  EXPECT_EQ(d->m_Fields.new_value, "169090600");  // 0x0A141E28
}

TEST_F(ValueEditDialogs, DeviceFontOnlyForTextCodes) {
  ScopedProfile profile;
  profile.WriteInt("ParamView", "TextCharSet", 2);
  EXPECT_TRUE(ParamEditDeviceFont(FillParamEditFields(doc, *FindRecord(doc, "121 Position ID", 5))).has_value());
  EXPECT_FALSE(ParamEditDeviceFont(FillParamEditFields(doc, *FindRecord(doc, "113 Volume Units", 5))).has_value());
}

TEST(DeviceFontFaces, ByCharacterSet) {
  EXPECT_STREQ(DeviceFontFace(0), "KTV Bold");
  EXPECT_STREQ(DeviceFontFace(1), "KTV 866 Bold (DOS Cyrillic)");
  EXPECT_STREQ(DeviceFontFace(2), "KTV 1251 Bold (Cyrillic)");
  EXPECT_STREQ(DeviceFontFace(3), "KTV 1250 Bold (Central Europe)");
  EXPECT_STREQ(DeviceFontFace(4), "KTV 1253 Bold (Greek)");
  EXPECT_STREQ(DeviceFontFace(9), "KTV Bold");
}

}  // namespace
