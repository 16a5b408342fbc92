// The program's message boxes as the user sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "widgets/message_box_service.h"

namespace {

struct ShownBox {
  QString caption;
  QString text;
  Qt::TextFormat format = Qt::RichText;
};

// Shows the box, reads it as the user sees it and closes it with Escape.
ShownBox ShowAndRead(const std::string& text, const std::string& caption, MsgResult* result) {
  ShownBox shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no message box";
      return;
    }
    shown.caption = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      shown.text = label->text();
      shown.format = label->textFormat();
    }
    QTest::keyClick(box, Qt::Key_Escape);
  });
  MessageBoxService service;
  *result = service.Show(text, caption, MsgButtons::OkCancel, MsgIcon::Error);
  return shown;
}

// A reply with markup in it is shown character for character, never drawn as rich text.
TEST(MessageBox, ShowsTextWithMarkupAsPlainCharacters) {
  const std::string reply = "550 <font color=green size=6><b>Transfer complete.</b></font>";
  MsgResult result{};
  const ShownBox shown = ShowAndRead(reply, "Tolvane", &result);
  EXPECT_EQ(result, MsgResult::Cancel);
  EXPECT_EQ(shown.text, QString::fromStdString(reply));
  EXPECT_EQ(shown.format, Qt::PlainText);
}

// A file's name with national letters, as the file system spells it in UTF-8, and
// letters that came from a controller's code page show as the letters they are.
TEST(MessageBox, ShowsUtf8TextAsItsLetters) {
  MsgResult result{};
  const ShownBox shown = ShowAndRead("Unexpected file format.\n/tmp/\xC5\xBElut\xC3\xBD.RPT",
                                     "\xD0\x9F\xD1\x80\xD0\xB8", &result);
  EXPECT_EQ(result, MsgResult::Cancel);
  EXPECT_EQ(shown.text, QStringLiteral("Unexpected file format.\n/tmp/\u017Elut\u00FD.RPT"));
  EXPECT_EQ(shown.caption, QStringLiteral("\u041F\u0440\u0438"));
}

}  // namespace
