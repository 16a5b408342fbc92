#include "link/progress_dlg.h"

#include <chrono>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "link/manual_reset_event.h"
#include "link/message_pump.h"

CProgressDlg::CProgressDlg() = default;

CProgressDlg::~CProgressDlg() = default;

bool CProgressDlg::Create(QWidget* parent, ManualResetEvent* cancel_event) {
  cancel_event_ = cancel_event;
  setParent(parent, Qt::Dialog);
  setModal(false);
  setWindowTitle(QString());

  // The animation runs from creation to destruction: a bar stepped a few times a second
  // stands for the program's transfer animations. A busy bar would be redrawn at the
  // screen's rate, costing a good part of a core through a long, slow transfer.
  constexpr int kAnimationSteps = 16;
  constexpr int kAnimationStepMs = 125;
  animation_ = new QProgressBar(this);
  animation_->setObjectName(QStringLiteral("animation109"));
  animation_->setRange(0, kAnimationSteps);
  animation_->setValue(0);
  animation_->setTextVisible(false);
  animation_steps_ = new QTimer(this);
  connect(animation_steps_, &QTimer::timeout, this,
          [this] { animation_->setValue((animation_->value() + 1) % (animation_->maximum() + 1)); });
  animation_steps_->start(kAnimationStepMs);
  animation_->setMaximumHeight(8);
  animation_->setToolTip(m_nAnimationId == kUploadAnimation ? tr("Sending") : tr("Receiving"));
  status1_ = new QLabel(this);
  status1_->setObjectName(QStringLiteral("status103"));
  status1_->setTextFormat(Qt::PlainText);
  status2_ = new QLabel(this);
  status2_->setObjectName(QStringLiteral("status104"));
  status2_->setTextFormat(Qt::PlainText);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("progress106"));
  bar_->setTextVisible(false);
  bar_->setRange(lower_, upper_);
  bar_->setValue(lower_);
  cancel_ = new QPushButton(tr("Cancel"), this);
  // Enter must not stop a transfer: Cancel is never the default, not even while it has
  // the focus. Escape and a click still cancel.
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &CProgressDlg::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(animation_);
  layout->addWidget(status1_);
  layout->addWidget(status2_);
  layout->addWidget(bar_);
  layout->addLayout(buttons);
  resize(375, 137);  // 250 by 84 dialog units
  show();
  // Brought to the foreground with Cancel focused, so that the keys typed during a
  // transfer reach the dialog (where Enter does nothing and Escape cancels), not the
  // window underneath, where Enter would start an edit.
  raise();
  activateWindow();
  cancel_->setFocus(Qt::ActiveWindowFocusReason);
  return true;
}

void CProgressDlg::SetStatus1(const QString& text) {
  if (status1_) status1_->setText(text);
}

void CProgressDlg::SetStatus2(const QString& text) {
  if (status2_) status2_->setText(text);
}

void CProgressDlg::SetCaption(const QString& text) { caption_ = text; }

void CProgressDlg::SetRange(int upper) {
  lower_ = 0;
  upper_ = upper;
  if (bar_ && upper_ > lower_) bar_->setRange(0, 100);
}

int CProgressDlg::PercentFor(int position) const {
  if (upper_ == lower_) return -1;
  int percent = (position - lower_) * 100 / (upper_ - lower_);
  // A full bar shows as 100; beyond that it wraps, as it always has.
  return percent == 100 ? 100 : percent % 100;
}

void CProgressDlg::SetPos(int position) {
  if (upper_ == 0 || !bar_) return;
  int percent = PercentFor(position);
  bar_->setRange(0, 100);
  bar_->setValue(percent < 0 ? 0 : percent);
  QString title = QString::number(percent) + QLatin1Char('%') + QLatin1Char(' ') + caption_;
  if (title != windowTitle()) {
    setWindowTitle(title);
    ++title_changes_;
  }
}

void CProgressDlg::StepTo(int position) {
  // Events are run and the window drawn once a frame at most, and always at the end:
  // a pump per step would make a fast copy crawl.
  const bool end = position >= upper_;
  if (end) pump_pace_.Mark();
  if (end || pump_pace_.Due()) PumpMessages();
  SetPos(position);
}

bool CProgressDlg::IsAnimating() const { return animation_steps_ && animation_steps_->isActive(); }

void CProgressDlg::accept() {}

void CProgressDlg::reject() {
  if (cancel_event_) cancel_event_->Set();
}
