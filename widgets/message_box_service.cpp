/*
 * Implements MessageService::Show with a QMessageBox, translating the service's button, icon and
 * result enums to and from Qt's. The box sits over ActiveOrLastWindow, which the constructor
 * supports by calling FollowActiveWindows before any box can be shown. The text and caption are
 * read as UTF-8.
 */
#include "widgets/message_box_service.h"

#include <QMessageBox>

#include "widgets/recent_windows.h"

namespace {

QMessageBox::StandardButtons ButtonsFor(MsgButtons b) {
  switch (b) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  // Reached only for a value outside the listed enumerators.
  return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(MsgIcon i) {
  switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// exec returns the standard button that closed the box; Cancel and every value not listed here map
// to Cancel.
MsgResult ResultFor(int button) {
  switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Cancel;
  }
}

}  // namespace

MessageBoxService::MessageBoxService() { FollowActiveWindows(); }

MsgResult MessageBoxService::Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                                  MsgIcon icon) {
  QMessageBox box(IconFor(icon), QString::fromUtf8(caption.c_str()), QString::fromUtf8(text.c_str()),
                  ButtonsFor(buttons), ActiveOrLastWindow());
  // The text may quote a server's or the controller's reply: show its characters as they
  // are, never as markup.
  box.setTextFormat(Qt::PlainText);
  // Blocks until a button or closing the box ends it.
  return ResultFor(box.exec());
}
