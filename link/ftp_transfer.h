// The work of one transfer thread: log in to the controller's file server with a few
// attempts, change to the remote folder, copy one file either way, and say how it went
// in the words the views show. It runs on the worker thread and reaches the progress
// dialog and the view only through the observer.
#pragma once

#include <cstdint>
#include <string>

class ManualResetEvent;

struct TransferRequest {
  enum class Direction { kDownload, kUpload };
  Direction direction = Direction::kDownload;
  std::string server;       // "%d.%d.%d.%d" or a host name
  std::string user;         // "Tolvane"
  std::string password;     // the access code
  std::string remote_path;  // "/"-separated: "CONFIG/TRANSRPT.CFG"
  std::string local_path;
  std::string local_name;   // how an upload's dialog names the local file; empty: by its path
  int attempts = 1;
  int retry_delay_s = 10;
  int ftp_port = 21;
  bool passive = false;
  int timeout_ms = 0;         // connect, reply and data time-outs; 0 keeps the defaults
  uint32_t expected_size = 0; // the byte count shown as 100% (an upload uses the file's length)
  uint32_t max_size = 0;      // a download larger than this is refused (0: no limit)
  long login_timeout_ms = 20000;  // the login's reply, once the server has greeted
  // The whole copy, however slowly it trickles (0: none): the largest image crosses even a
  // 9600-baud SLIP line in about 70 s.
  long deadline_ms = 120000;
};

// Where the transfer's progress goes. Every call comes from the worker thread.
class TransferObserver {
 public:
  virtual ~TransferObserver() = default;
  // "Initializing", "Connecting", "Retrying", "Downloading" or "Uploading", "Finished".
  virtual void PostStatus(const std::string& word) = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetStatus1(const std::string& text) = 0;
  virtual void SetStatus2(const std::string& text) = 0;
  virtual void SetRange(int upper) = 0;
  virtual void StepTo(int position) = 0;
};

struct TransferOutcome {
  std::string text;           // the result text, without CR or LF
  bool failed = false;        // an error or a cancel: the text says which
  bool cancelled = false;
  bool folder_created = false;
  // An upload that gave the server data: whatever ended it, the server's file of that
  // name may now hold only part of it.
  bool data_sent = false;
  std::string remote_dir;     // the remote folder of the path
  uint32_t expected_size = 0; // as used (an upload: the file's length)
};

// Runs the whole transfer. A cancel, before or during it, is a failure with the
// cancelled text; a cancelled download's local file holds what arrived and must not be
// taken as the file.
TransferOutcome RunFtpTransfer(const TransferRequest& request, TransferObserver& observer, ManualResetEvent& cancel);

// "Receiving <remote>" or "Sending <local>": the progress dialog's caption.
std::string TransferCaption(const TransferRequest& request);
// How the dialog names the local file of an upload: its name when one is given, else its
// path. Failures name the path, the file they concern.
const std::string& ShownLocalName(const TransferRequest& request);
// The cancelled text of a request, also used when the transfer never ran.
std::string CancelledText(const TransferRequest& request);
