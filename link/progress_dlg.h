// The progress dialog of a file transfer: an animation, two status lines, a percentage
// bar and Cancel. Cancel only sets the transfer's cancel event; the dialog stays until
// its owner destroys it when the transfer has ended. It lives on the GUI thread: the
// transfer's worker reaches it through queued calls.
#pragma once

#include <QDialog>
#include <QString>

#include "foundation/pace.h"

class ManualResetEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class CProgressDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDownloadAnimation = 159;
  static constexpr int kUploadAnimation = 161;

  CProgressDlg();
  ~CProgressDlg() override;

  int m_nAnimationId = kDownloadAnimation;  // set before Create

  // Builds the window over `parent` and shows it without taking the focus. The event is
  // set by Cancel and is owned by the caller. Always succeeds here; kept as bool for callers.
  bool Create(QWidget* parent, ManualResetEvent* cancel_event);

  void SetStatus1(const QString& text);
  void SetStatus2(const QString& text);
  // Shown after the percentage from the next SetPos.
  void SetCaption(const QString& text);
  void SetRange(int upper);
  void SetPos(int position);
  // Dispatches pending events (at most once per frame interval, and at the upper end),
  // then SetPos.
  void StepTo(int position);
  // The percentage shown on the bar and in the title for `position`; -1 for an empty range.
  int PercentFor(int position) const;

  bool IsAnimating() const;
  QProgressBar* Animation() const { return animation_; }
  QProgressBar* Bar() const { return bar_; }
  QLabel* Status1() const { return status1_; }
  QLabel* Status2() const { return status2_; }
  QPushButton* CancelButton() const { return cancel_; }
  int TitleChanges() const { return title_changes_; }

 public slots:
  void accept() override;  // Enter does nothing: it neither closes nor cancels
  void reject() override;  // Cancel, Esc and the close box only set the cancel event

 private:
  QString caption_;
  int lower_ = 0;
  int upper_ = 100;
  int step_ = 1;
  ManualResetEvent* cancel_event_ = nullptr;
  QProgressBar* animation_ = nullptr;
  QTimer* animation_steps_ = nullptr;
  QLabel* status1_ = nullptr;
  QLabel* status2_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int title_changes_ = 0;
  FramePace pump_pace_;
};
