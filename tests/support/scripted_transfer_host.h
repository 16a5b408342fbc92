// A designer transfer host for GUI tests: it "chooses" a controller on loopback, answers
// the access code, keeps dumped images in its own temporary folder, and installs itself
// for its lifetime. Tests change its fields to script the other answers.
#pragma once

#include <string>

#include <QApplication>
#include <QTest>

#include "link/designer_transfer.h"
#include "link/progress_dlg.h"
#include "support/temp_dir.h"

class ScriptedTransferHost : public DesignerTransferHost {
 public:
  explicit ScriptedTransferHost(std::string access_code) : access_code(std::move(access_code)) {
    choice.result = ControllerChoice::Result::kChosen;
    choice.address = 0x7F000001;  // 127.0.0.1
    previous_ = GetDesignerTransferHost();
    SetDesignerTransferHost(this);
  }
  ~ScriptedTransferHost() override { SetDesignerTransferHost(previous_); }

  ControllerChoice ChooseController(QWidget*) override {
    ++controller_asked;
    return choice;
  }
  bool AskAccessCode(QWidget*, std::string* code) override {
    ++access_code_asked;
    if (cancel_access_code) return false;
    *code = access_code;
    return true;
  }
  std::string LocalImageFolder() const override { return images.path(); }
  // The test's server is a Python process that a loaded machine may hold back for
  // seconds, longer than the controller's own 3 s of silence or 20 s for a login's reply:
  // the transfers wait for it, so that such a pause slows a test and never fails it.
  DesignerTransferTimeouts Timeouts() const override { return {.timeout_ms = 0}; }

  ControllerChoice choice;
  std::string access_code;
  bool cancel_access_code = false;
  int controller_asked = 0;
  int access_code_asked = 0;
  TempDir images;

 private:
  DesignerTransferHost* previous_;
};

// How long a test waits for a transfer at most: only a transfer that hangs reaches it.
// The transfers wait on the server as long as it takes (above), and the waits end as soon
// as what they wait for holds, so the bound costs nothing when all is well.
inline constexpr int kTransferWaitMs = 180000;

// Pumps events until every designer transfer has ended; false after `ms`.
inline bool WaitForDesignerTransfers(int ms = kTransferWaitMs) {
  return QTest::qWaitFor([] { return CDesignerTransfer::Running() == 0; }, ms);
}

// The title of the running transfer's progress dialog once it names what the transfer
// moves ("0% Sending CARDDATA.CFG"); the user then cancels the transfer with Escape typed
// into the dialog's focused control, and it ends. Empty when no such dialog shows.
inline QString TransferTitleThenEscape() {
  CProgressDlg* found = nullptr;
  QTest::qWaitFor(
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          auto* dialog = qobject_cast<CProgressDlg*>(w);
          if (dialog && dialog->isVisible() && dialog->windowTitle().contains(QLatin1Char('%'))) found = dialog;
        }
        return found != nullptr;
      },
      kTransferWaitMs);
  if (!found) return {};
  const QString title = found->windowTitle();
  if (QTest::qWaitForWindowActive(found)) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : found, Qt::Key_Escape);
  }
  // A transfer that does not end is caught by the tests' own checks of what is running.
  (void)WaitForDesignerTransfers();
  return title;
}
