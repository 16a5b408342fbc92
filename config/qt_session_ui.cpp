/*
 * Carries the device session's user-interface requests out with Qt widgets. Most calls that take a
 * document find its frame through FrameOf and use it as the parent of the dialog, progress window
 * or status line they touch; a document without a frame gets windows with no parent. Failures to
 * open a URL or file are reported through ShowMessage. Deferred work goes through the
 * application's event loop as queued invocations and single-shot timers. InstallQtSessionUi makes
 * one static instance the session's interface, and ShowConnectionPanes fills a frame's two status
 * panes from its configuration document.
 */
#include "config/qt_session_ui.h"

#include <QApplication>
#include <QLabel>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "foundation/commands.h"
#include "widgets/doc_frame.h"
#include "foundation/document.h"
#include "foundation/message_service.h"
#include "widgets/password_dialog.h"
#include "widgets/progress_wnd.h"
#include "config/config_document.h"
#include "config/progress_wnd_sink.h"
#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "link/comm_setup_dlg.h"


// Frames are searched in the order AllFrames yields them, so the first frame whose active document
// this is wins; a ConfigDocument that is not also a Document never has a frame.
CDocFrame* QtSessionUi::FrameOf(ConfigDocument& doc) {
  auto* document = dynamic_cast<Document*>(&doc);
  if (!document) return nullptr;
  for (CDocFrame* frame : CDocFrame::AllFrames())
    if (frame->GetActiveDocument() == document) return frame;
  return nullptr;
}

void QtSessionUi::SetStatusText(ConfigDocument& doc, const std::string& text) {
  CDocFrame* frame = FrameOf(doc);
  if (!frame) return;
  frame->statusBar()->showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  frame->statusBar()->repaint();  // the check blocks until its reply comes
}

// Qt stacks override cursors: each call with `on` pushes one and each call without pops one, so
// the calls must pair, as WaitCursor's constructor and destructor do.
void QtSessionUi::SetWaitCursor(bool on) {
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

std::unique_ptr<ProgressSink> QtSessionUi::CreateProgress(ConfigDocument& doc, const std::string& title,
                                                          const std::string& text) {
  // A document without a frame gets an unowned window; the bar is smooth by the constructor's
  // default.
  return std::make_unique<ProgressWndSink>(FrameOf(doc), title, text);
}

namespace {

// The desktop's opener; a desktop without one is reported, never passed over in silence.
bool OpenWithDesktop(const QUrl& url, const std::string& shown) {
  if (QDesktopServices::openUrl(url)) return true;
  ShowMessage("Unable to open " + shown + ": no web browser or viewer could be started.", MsgButtons::Ok,
              MsgIcon::Warning);
  return false;
}

}  // namespace

bool QtSessionUi::OpenUrl(ConfigDocument&, const std::string& url) {
  // The URL is converted byte for byte as Latin-1, while the message shows the text as given.
  return OpenWithDesktop(QUrl(QString::fromLatin1(url.data(), static_cast<qsizetype>(url.size()))), url);
}

std::optional<std::string> QtSessionUi::AskSaveTextFile(ConfigDocument& doc, const std::string& title,
                                                        const std::string& defaultName) {
  QFileDialog dialog(FrameOf(doc), QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Appended only to a name typed without an extension.
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*)")});
  // decodeName and encodeName use the same local file-name encoding, so the path comes back in the
  // bytes the rest of the program uses.
  dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(defaultName)));
  // Only the first selected file is taken.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

void QtSessionUi::OpenFile(ConfigDocument&, const std::string& path) {
  // A relative path is made absolute against the current directory; a failure is reported and the
  // result dropped.
  const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(path)));
  OpenWithDesktop(QUrl::fromLocalFile(file.absoluteFilePath()), path);
}

bool QtSessionUi::EditCommSettings(ConfigDocument& doc, int& commPort, uint32_t& address) {
  CCommSetupDialog dlg(FrameOf(doc));
  dlg.m_nPort = commPort;
  dlg.m_dwAddress = address;
  // The port and address are written back only on acceptance; a cancel leaves both as they were.
  if (dlg.exec() != QDialog::Accepted) return false;
  commPort = dlg.m_nPort;
  address = dlg.m_dwAddress;
  return true;
}

void QtSessionUi::RefreshCommands(ConfigDocument& doc) {
  if (CDocFrame* frame = FrameOf(doc)) frame->UpdateCommands();
}

bool QtSessionUi::AskAccessCode(ConfigDocument& doc, std::string* code) {
  CPasswordDialog dlg(FrameOf(doc));
  // On a cancel `code` is left untouched; it must not be null.
  if (dlg.exec() != QDialog::Accepted) return false;
  *code = dlg.m_strPassword;
  return true;
}

void QtSessionUi::RequestProgramExit() {
  // Queued: the command that asks must have ended, or its busy document refuses to close.
  QMetaObject::invokeMethod(
      qApp, [] {
        // The host is looked up when the queued call runs; without one nothing happens.
        if (FrameHost* host = GetFrameHost()) host->OnCommand(cmd::kAppExit);
      },
      Qt::QueuedConnection);
}

void QtSessionUi::CallLater(std::chrono::milliseconds delay, std::function<void()> call) {
  // With qApp as context the call runs on the event loop after `delay`.
  QTimer::singleShot(delay, qApp, std::move(call));
}

std::unique_ptr<EscapeHold> QtSessionUi::StopOnEscape(ConfigDocument& doc, std::function<void()> stop) {
  // Every frame of the document is the command's own window. The command is also one
  // that a refusal of a close knows: the innermost, with the commands paused under it.
  struct Hold : EscapeHold {
    Hold(Document* document, std::function<void()> stop)
        : command(document, true),
          escape(
              [document](const QWidget* window) {
                // Only a CDocFrame showing this document matches; a null document matches no
                // window.
                const auto* frame = qobject_cast<const CDocFrame*>(window);
                return document && frame && frame->GetActiveDocument() == document;
              },
              std::move(stop)) {}
    // Members are built in declaration order and destroyed in reverse, so the Escape stop goes
    // before the command does.
    DocumentCommand command;
    EscapeStop escape;
  };
  return std::make_unique<Hold>(dynamic_cast<Document*>(&doc), std::move(stop));
}

void ShowConnectionPanes(CDocFrame& frame) {
  QString state = QStringLiteral("   ");
  QString port = state;
  if (auto* doc = dynamic_cast<CTolvaneDoc*>(frame.GetActiveDocument())) {
    // The program's texts are UTF-8: a device's path as the file system spells it.
    state = QString::fromUtf8(doc->ConnectionText().c_str());
    port = QString::fromUtf8(doc->PortDescription().c_str());
  }
  // A frame lacking either pane just skips it.
  if (QLabel* pane = frame.Pane(ID_INDICATOR_POSITION)) pane->setText(state);
  if (QLabel* pane = frame.Pane(ID_INDICATOR_PORT)) pane->setText(port);
}

void InstallQtSessionUi() {
  // Built on the first call and kept until the program exits; later calls reinstall the same
  // instance.
  static QtSessionUi ui;
  SetSessionUi(&ui);
}
