#include "views/param_edit_dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "widgets/context_help.h"
#include "foundation/profile.h"
#include "support/scripted_messages.h"
#include "views/value_edit_checks.h"
#include "views/views_test_support.h"

namespace {

class ValueEditDialogs : public ::testing::Test {
 protected:
  void SetUp() override { EnsureLiterals(); }

  // The dialog for a code holding `value`, initialised as exec() would.
  std::unique_ptr<CGenParamEdit> Open(const char* name, const char* value, int slot = 1) {
    DBParam& item = *FindRecord(doc, name, slot);
    doc.SetValueFromText(item, value);
    std::unique_ptr<CGenParamEdit> d(MakeParamEditDialog(nullptr, item, FillParamEditFields(doc, item)));
    d->OnInitDialog();
    return d;
  }
  template <typename T>
  static T* Control(QWidget& d, int id) {
    return d.findChild<T*>(QString::number(id));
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
  EXPECT_EQ(Control<QLineEdit>(*d, 1012)->text(), "012.50");
  EXPECT_EQ(Control<QLabel>(*d, 1015)->text(), "(0.00 - 999.99)");
  QComboBox* levels = Control<QComboBox>(*d, 1011);
  EXPECT_TRUE(levels->isEnabled());
  ASSERT_EQ(levels->count(), 3);
  EXPECT_EQ(levels->itemText(0), "Level 1");
  EXPECT_EQ(levels->currentIndex(), -1);  // level 0: none chosen
  EXPECT_EQ(GetContextHelpId(d.get()), 10102);

  Control<QLineEdit>(*d, 1012)->setText("1000");
  d->accept();
  EXPECT_NE(d->result(), QDialog::Accepted);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Enter a number between 0 and 999.99."});

  Control<QLineEdit>(*d, 1012)->setText("25");
  levels->setCurrentIndex(1);
  d->accept();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->m_Fields.new_value, "25");
  EXPECT_EQ(d->m_Fields.security_index, 1);
}

TEST_F(ValueEditDialogs, TextCodeWithoutLevelAndTheTimeCheck) {
  auto code = Open("164 Level for Security Input", "2");
  EXPECT_FALSE(Control<QComboBox>(*code, 1011)->isEnabled());
  EXPECT_EQ(Control<QComboBox>(*code, 1011)->count(), 0);

  auto time = Open("737 Summary Report Print Time", "06:00A", 10);
  Control<QLineEdit>(*time, 1012)->setText("13:00P");
  time->accept();
  EXPECT_NE(time->result(), QDialog::Accepted);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kTimeStringMessage});
  Control<QLineEdit>(*time, 1012)->setText("08:30a");
  time->accept();
  EXPECT_EQ(time->result(), QDialog::Accepted);
  EXPECT_EQ(time->m_Fields.new_value, "08:30A");
}

TEST_F(ValueEditDialogs, OptionList) {
  auto d = Open("201 Input 1 (DC)", "1");
  EXPECT_EQ(d->DialogId(), 148);
  QComboBox* options = Control<QComboBox>(*d, 1022);
  ASSERT_EQ(options->count(), 18);
  EXPECT_EQ(options->itemText(0), "00 NA");
  EXPECT_EQ(options->itemText(1), "01 Security");
  EXPECT_EQ(options->currentIndex(), 1);
  EXPECT_FALSE(Control<QLineEdit>(*d, 1012)->isVisibleTo(d.get()));
  options->setCurrentIndex(17);
  d->accept();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(NewValueText(d->m_Fields), "17");

  // A stored value past the list selects no row, and OK without a choice is refused.
  auto past = Open("201 Input 1 (DC)", "40");
  EXPECT_EQ(Control<QComboBox>(*past, 1022)->currentIndex(), -1);
  past->accept();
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
  Control<QCheckBox>(*d, 1023)->setChecked(false);
  Control<QCheckBox>(*d, 1024)->setChecked(true);
  d->accept();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(NewValueText(d->m_Fields), "6");
}

TEST_F(ValueEditDialogs, IpAddress) {
  auto d = Open("721 IP Address", "3232235777");
  EXPECT_EQ(d->DialogId(), 2008);
  QWidget* control = Control<QWidget>(*d, 1027);
  ASSERT_NE(control, nullptr);
  const int expected[4] = {192, 168, 1, 1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(control->findChild<QSpinBox*>(QStringLiteral("octet%1").arg(i))->value(), expected[i]);
  EXPECT_FALSE(Control<QLabel>(*d, 1016)->isVisibleTo(d.get()));
  EXPECT_FALSE(Control<QLabel>(*d, 1015)->isVisibleTo(d.get()));
  const int entered[4] = {10, 0, 0, 5};
  for (int i = 0; i < 4; ++i) control->findChild<QSpinBox*>(QStringLiteral("octet%1").arg(i))->setValue(entered[i]);
  d->accept();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->m_Fields.new_value, "167772165");
}

TEST_F(ValueEditDialogs, DeviceFontOnlyForTextCodes) {
  MemoryProfile profile;
  SetProfile(&profile);
  profile.WriteInt("ParamView", "TextCharSet", 2);
  EXPECT_TRUE(ParamEditDeviceFont(FillParamEditFields(doc, *FindRecord(doc, "121 Position ID", 5))).has_value());
  EXPECT_FALSE(ParamEditDeviceFont(FillParamEditFields(doc, *FindRecord(doc, "113 Volume Units", 5))).has_value());
  auto d = Open("121 Position ID", "BAY 4", 5);
  EXPECT_EQ(Control<QLineEdit>(*d, 1012)->text(), "BAY 4                ");
  SetProfile(nullptr);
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
