// The program's message boxes as the user sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "widgets/message_box_service.h"

namespace {

struct ShownBox {
  QString caption;
  QString text;
  Qt::TextFormat format = Qt::RichText;
  QWidget* parent = nullptr;     // what the box sits over
  QWindow* transient = nullptr;  // and the window it is transient for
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
    shown.parent = box->parentWidget();
    shown.transient = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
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

// A question such as a save asks, shown and read as it comes.
ShownBox ShowQuestion() {
  MsgResult result{};
  return ShowAndRead("The file will hold the texts cut.", "Tolvane", &result);
}

// A box that comes while no window is active (a file dialog has just closed and the window
// manager has not given activation back yet) sits over the window the user worked in,
// never over one that is hidden or gone.
class MessageBoxOwner : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.setWindowTitle(QStringLiteral("Frame"));
    frame.resize(320, 200);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  // Leaves no window of the program active, as a window manager does for a moment after
  // a window closes; the box comes before any later event could activate one again.
  static void ClearActivation() {
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
  }
  MessageBoxService service;  // as the program's, made before any window
  QWidget frame;
};

TEST_F(MessageBoxOwner, SitsOverTheLastActiveWindowAfterAModalDialogCloses) {
  {
    QDialog dialog(&frame);
    dialog.setWindowTitle(QStringLiteral("Save As"));
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.hide();
    ClearActivation();
  }
  const ShownBox owner = ShowQuestion();
  EXPECT_EQ(owner.parent, &frame);
  EXPECT_EQ(owner.transient, frame.windowHandle());
}

TEST_F(MessageBoxOwner, SitsOverTheLastActiveWindowStillShown) {
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QDialog dialog(&other);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.hide();
  other.hide();
  ClearActivation();
  // The dialog and the other window are hidden: the frame before them.
  EXPECT_EQ(ShowQuestion().parent, &frame);
  // Gone or hidden, no window is a box's owner.
  frame.hide();
  ClearActivation();
  EXPECT_EQ(ShowQuestion().parent, nullptr);
}

TEST_F(MessageBoxOwner, ADeletedWindowIsNeverTheOwner) {
  auto* gone = new QWidget;
  gone->show();
  QApplication::setActiveWindow(gone);
  ASSERT_TRUE(QTest::qWaitForWindowActive(gone));
  delete gone;
  ClearActivation();
  EXPECT_EQ(ShowQuestion().parent, &frame);
}

}  // namespace
