// The worker threads that move one file to or from the controller's file server. The
// view constructs one, fills in the members marked "caller", and starts it. The worker
// reports only through queued signals: transferStatus with a status word, then
// downloadDone or uploadDone. The view then reads GetResultText and m_bFailed and calls
// StopTransfer. The progress dialog stays on the GUI thread; its Cancel sets the cancel
// event, which the worker tests between pieces of the copy and during its waits.
#pragma once

#include <cstdint>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "link/ftp_transfer.h"
#include "link/manual_reset_event.h"
#include "link/progress_dlg.h"

class QWidget;

class CTransferThread : public QObject {
  Q_OBJECT
 public:
  // Destroying a running transfer (its view closed) cancels it and waits for the worker.
  ~CTransferThread() override;

  // Starts the worker ("resume"): shows the progress dialog over the owner and runs the
  // transfer. False only when no thread could be started; then nothing was sent.
  bool Start();
  // Returns a copy of the result text (valid after the done signal).
  std::string GetResultText() const { return m_strResult; }
  // Cancels, waits until the worker has ended, and deletes the object (later, so that
  // it may be called from a slot of its own signal).
  void StopTransfer();
  bool IsDownload() const { return direction_ == TransferRequest::Direction::kDownload; }
  bool IsRunning() const { return worker_.joinable() && !m_hDoneEvent.IsSet(); }
  CProgressDlg* ProgressDialog() const { return dialog_; }

  // Caller.
  QWidget* m_pOwner = nullptr;  // places the progress dialog
  std::string m_strServer;
  std::string m_strUser;
  std::string m_strPassword;
  std::string m_strRemotePath;  // "CONFIG/TRANSRPT.CFG"
  std::string m_strLocalPath;
  std::string m_strLocalName;   // how an upload's dialog names the local file; empty: by its path
  int m_nAttempts = 1;
  int m_nRetryDelay = 10;  // seconds
  int m_nTimeout = 0;      // ms; 0 keeps the session's
  uint32_t m_nExpectedSize = 0;
  uint32_t m_nMaxSize = 0;      // a larger download is refused; 0: no limit
  long m_nDeadlineMs = TransferRequest{}.deadline_ms;  // the whole copy
  // Fixed.
  int m_nFtpPort;  // 21, or TOLVANE_FTP_PORT in tests
  int m_bPassive = 0;

  // Results, read after the done signal.
  std::string m_strResult;
  std::string m_strRemoteDir;
  int m_bFailed = 0;
  int m_bFolderCreated = 0;
  int m_bDataSent = 0;  // an upload gave the server data: its file may now be partial

  ManualResetEvent m_hDoneEvent;    // set when the worker has ended
  ManualResetEvent m_hCancelEvent;  // set by Cancel or StopTransfer

 signals:
  // Queued to the GUI thread. A status word: "Initializing", "Connecting", "Retrying",
  // "Downloading" or "Uploading", "Finished".
  void transferStatus(CTransferThread* thread, const QString& word);
  void downloadDone(CTransferThread* thread);
  // `succeeded` is false after a failure or a cancel.
  void uploadDone(CTransferThread* thread, bool succeeded);

 protected:
  CTransferThread(TransferRequest::Direction direction, QObject* parent);
  // Builds and shows the progress dialog; false when it cannot (the transfer then ends
  // at once as a failure, and the done signal is still sent).
  virtual bool CreateProgressDialog();

 private:
  class Observer;
  // What the worker has shown since the dialog last took it.
  struct DialogState {
    std::optional<QString> caption, status1, status2;
    std::optional<int> range, position;
  };
  void Run();
  void Finish(const TransferOutcome& outcome);
  void ScheduleDialogUpdate();
  void UpdateDialog();

  TransferRequest::Direction direction_;
  QPointer<CProgressDlg> dialog_;
  std::unique_ptr<Observer> observer_;
  QTimer dialog_timer_;
  std::chrono::steady_clock::time_point last_dialog_update_{};
  std::thread worker_;
};

class CDownloadThread : public CTransferThread {
  Q_OBJECT
 public:
  explicit CDownloadThread(QObject* parent = nullptr);
};

class CUploadThread : public CTransferThread {
  Q_OBJECT
 public:
  explicit CUploadThread(QObject* parent = nullptr);
};
