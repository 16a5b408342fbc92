// The program's message boxes as the user sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "widgets/message_box_service.h"

namespace {

// A reply with markup in it is shown character for character, never drawn as rich text.
TEST(MessageBox, ShowsTextWithMarkupAsPlainCharacters) {
  const std::string reply = "550 <font color=green size=6><b>Transfer complete.</b></font>";
  QString shown;
  Qt::TextFormat format = Qt::RichText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no message box";
      return;
    }
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      shown = label->text();
      format = label->textFormat();
    }
    QTest::keyClick(box, Qt::Key_Escape);
  });
  MessageBoxService service;
  EXPECT_EQ(service.Show(reply, "Tolvane", MsgButtons::OkCancel, MsgIcon::Error), MsgResult::Cancel);
  EXPECT_EQ(shown, QString::fromStdString(reply));
  EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace
