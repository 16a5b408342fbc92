#include "link/transfer_thread.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include <QMetaObject>
#include <QWidget>

#include "link/progress_dlg.h"
#include "platform/ftp_connection.h"

namespace {

QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

}  // namespace

// Carries the worker's progress to the dialog on the GUI thread. The worker only notes
// the latest texts and position; the dialog takes them at most once per frame interval
// (and at the end, when it goes), so that a fast copy never floods the GUI thread with
// updates nor makes the dialog draw more often than the screen shows. Status words are
// the view's and go at once.
class CTransferThread::Observer : public TransferObserver {
 public:
  explicit Observer(CTransferThread* t) : t_(t) {}
  void PostStatus(const std::string& word) override {
    QString w = Text(word);
    CTransferThread* t = t_;
    QMetaObject::invokeMethod(t, [t, w] { emit t->transferStatus(t, w); }, Qt::QueuedConnection);
  }
  void SetCaption(const std::string& text) override {
    Note([&](DialogState& s) { s.caption = Text(text); });
  }
  void SetStatus1(const std::string& text) override {
    Note([&](DialogState& s) { s.status1 = Text(text); });
  }
  void SetStatus2(const std::string& text) override {
    Note([&](DialogState& s) { s.status2 = Text(text); });
  }
  void SetRange(int upper) override {
    Note([&](DialogState& s) { s.range = upper; });
  }
  void StepTo(int position) override {
    Note([&](DialogState& s) { s.position = position; });
  }

  // GUI thread: what has changed since the last call.
  DialogState Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    DialogState out = std::move(state_);
    state_ = DialogState{};
    pending_ = false;
    return out;
  }

 private:
  template <class F>
  void Note(F change) {
    bool post;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      change(state_);
      post = !pending_;
      pending_ = true;
    }
    if (post) {
      CTransferThread* t = t_;
      QMetaObject::invokeMethod(t, [t] { t->ScheduleDialogUpdate(); }, Qt::QueuedConnection);
    }
  }
  CTransferThread* t_;
  std::mutex mutex_;
  DialogState state_;
  bool pending_ = false;
};

void CTransferThread::ScheduleDialogUpdate() {
  if (dialog_timer_.isActive()) return;
  const auto since = std::chrono::steady_clock::now() - last_dialog_update_;
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(FramePace::kFrameInterval - since);
  dialog_timer_.start(std::max(0, static_cast<int>(wait.count())));
}

void CTransferThread::UpdateDialog() {
  if (!observer_) return;
  DialogState s = observer_->Take();
  last_dialog_update_ = std::chrono::steady_clock::now();
  if (!dialog_) return;
  CProgressDlg& d = *dialog_;
  if (s.caption) d.SetCaption(*s.caption);
  if (s.status1) d.SetStatus1(*s.status1);
  if (s.status2) d.SetStatus2(*s.status2);
  if (s.range) d.SetRange(*s.range);
  if (s.position) d.SetPos(*s.position);
  if (!d.updatesEnabled()) {
    d.setUpdatesEnabled(true);
    // The window system may have shown the window while its drawing was held; that
    // first drawing is then dropped and nothing asks for it again, which leaves a blank
    // window without its Cancel button for the whole transfer. Draw it now.
    d.repaint();
  }
}

CTransferThread::CTransferThread(TransferRequest::Direction direction, QObject* parent)
    : QObject(parent), m_nFtpPort(FtpDefaultPort()), direction_(direction) {
  m_nTimeout = direction == TransferRequest::Direction::kDownload ? 3000 : 0;
  dialog_timer_.setSingleShot(true);
  connect(&dialog_timer_, &QTimer::timeout, this, &CTransferThread::UpdateDialog);
}

CDownloadThread::CDownloadThread(QObject* parent) : CTransferThread(TransferRequest::Direction::kDownload, parent) {}

CUploadThread::CUploadThread(QObject* parent) : CTransferThread(TransferRequest::Direction::kUpload, parent) {}

CTransferThread::~CTransferThread() {
  m_hCancelEvent.Set();
  if (worker_.joinable()) worker_.join();
  delete dialog_.data();
}

bool CTransferThread::CreateProgressDialog() {
  auto* dlg = new CProgressDlg;
  dlg->m_nAnimationId = IsDownload() ? CProgressDlg::kDownloadAnimation : CProgressDlg::kUploadAnimation;
  dialog_ = dlg;
  // Over the owner's window; the dialog is a top-level window of its own so that it
  // never dies with the view before the transfer does.
  if (!dlg->Create(nullptr, &m_hCancelEvent)) return false;
  if (m_pOwner) {
    QRect owner = m_pOwner->window()->frameGeometry();
    dlg->move(owner.center() - dlg->rect().center());
  }
  return true;
}

bool CTransferThread::Start() {
  if (worker_.joinable()) return false;
  TransferRequest r;
  r.direction = direction_;
  r.server = m_strServer;
  r.user = m_strUser;
  r.password = m_strPassword;
  r.remote_path = m_strRemotePath;
  r.local_path = m_strLocalPath;
  r.local_name = m_strLocalName;
  r.attempts = m_nAttempts;
  r.retry_delay_s = m_nRetryDelay;
  r.ftp_port = m_nFtpPort;
  r.passive = m_bPassive != 0;
  r.timeout_ms = m_nTimeout;
  r.expected_size = m_nExpectedSize;
  r.max_size = m_nMaxSize;
  r.deadline_ms = m_nDeadlineMs;

  // The transfer library is set up here, on the user-interface thread, before any
  // worker uses it.
  std::string library_error;
  const bool have_library = PrepareFileTransfers(&library_error);
  bool have_dialog = CreateProgressDialog();
  if (!have_dialog) {
    delete dialog_.data();
    dialog_ = nullptr;
  }
  observer_ = std::make_unique<Observer>(this);
  // The dialog draws first a frame after it shows, with what the worker has said by
  // then, like every later time: a transfer that ends sooner is never drawn at all.
  if (dialog_) dialog_->setUpdatesEnabled(false);
  last_dialog_update_ = std::chrono::steady_clock::now();
  ScheduleDialogUpdate();
  try {
    worker_ = std::thread([this, r, have_dialog, have_library, library_error] {
      TransferOutcome outcome;
      if (!have_library) {
        outcome.failed = true;
        outcome.text = library_error;
      } else if (have_dialog) {
        outcome = RunFtpTransfer(r, *observer_, m_hCancelEvent);
      } else {
        // Without its dialog the transfer could not be cancelled: it does not start, and
        // the view still hears that it ended.
        outcome.failed = true;
        outcome.text = "Unable to create the transfer progress window";
      }
      QMetaObject::invokeMethod(this, [this, outcome] { Finish(outcome); }, Qt::QueuedConnection);
      m_hDoneEvent.Set();
    });
  } catch (const std::system_error&) {
    delete dialog_.data();
    dialog_ = nullptr;
    return false;
  }
  return true;
}

void CTransferThread::Finish(const TransferOutcome& outcome) {
  dialog_timer_.stop();
  UpdateDialog();  // the last texts, for whoever looks before the dialog goes
  m_strResult = outcome.text;
  m_bFailed = outcome.failed ? 1 : 0;
  m_bFolderCreated = outcome.folder_created ? 1 : 0;
  m_bDataSent = outcome.data_sent ? 1 : 0;
  m_strRemoteDir = outcome.remote_dir;
  m_nExpectedSize = outcome.expected_size;
  delete dialog_.data();
  dialog_ = nullptr;
  if (IsDownload())
    emit downloadDone(this);
  else
    emit uploadDone(this, !outcome.failed);
}

void CTransferThread::StopTransfer() {
  m_hCancelEvent.Set();
  if (worker_.joinable()) worker_.join();
  delete dialog_.data();
  dialog_ = nullptr;
  deleteLater();
}
