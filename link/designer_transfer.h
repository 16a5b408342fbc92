// How every designer exchanges its image with a controller: pick the configuration
// document of the controller, insist on a network link, ask the access code, then upload
// the image the designer built or download one for it to parse. The image itself is built
// and parsed by the designer on the GUI thread; only the copy runs on a transfer thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "foundation/controller_buffer.h"
#include "foundation/document.h"
#include "link/transfer_thread.h"

class QWidget;

// The controller a designer talks to, as the rest of the program decides it.
struct ControllerChoice {
  enum class Result {
    kNone,        // the user chose none
    kNoDocument,  // no configuration document is open
    kNoProtocol,  // the chosen document has no link object
    kNotNetwork,  // its link is a serial line
    kChosen,
  };
  Result result = Result::kNone;
  uint32_t address = 0;                    // the controller's IP address, first octet most significant
  // The chosen document's firmware revision query (-1 when it cannot be had), or empty;
  // none when the user stopped it while it waited.
  std::function<std::optional<float>()> device_revision;
  std::function<bool()> link_busy;         // whether a command has the chosen document's link, or empty
};

// How a designer's transfer waits on the controller's file server: three attempts to
// connect, 3 s apart, and 3 s of silence in any step (a login's reply has 20 s of its own).
// A time-out of 0 leaves the waits to the transfer library, which gives a reply minutes.
struct DesignerTransferTimeouts {
  int attempts = 3;
  int retry_delay_s = 3;
  int timeout_ms = 3000;
};

// The decisions a designer's transfer needs from the rest of the program: the program
// installs its own at start-up, tests install a scripted one.
class DesignerTransferHost {
 public:
  virtual ~DesignerTransferHost() = default;
  // The open configuration document (a list to choose from when several are open).
  virtual ControllerChoice ChooseController(QWidget* owner) = 0;
  // The controller's access code; false when the user cancels.
  virtual bool AskAccessCode(QWidget* owner, std::string* access_code) = 0;
  // Where a dump leaves its local image file; empty: the current folder.
  virtual std::string LocalImageFolder() const { return {}; }
  // How the transfers wait; the controller's own unless a test's server needs patience.
  virtual DesignerTransferTimeouts Timeouts() const { return {}; }
};

void SetDesignerTransferHost(DesignerTransferHost* host);  // null: no controller can be chosen
DesignerTransferHost* GetDesignerTransferHost();

struct ControllerLogin {
  std::string server;       // "%d.%d.%d.%d" of the address
  std::string access_code;  // the file server's password
  ControllerChoice controller;
};

inline constexpr char kNetworkLinkRequired[] = "Either an Ethernet or a SLIP connection is required for this function";
inline constexpr char kNetworkLinkCaption[] = "Cannot perform requested operation";

// The steps every Dump and Read share: choose the controller (with no configuration
// document open, a message says so), require a network link
// (else the message above with the exclamation icon), run `before_access_code` (the
// designer's own step, such as its report type or revision check: false stops, after the
// designer's own message if any), and ask the access code. Nothing when any step stops,
// and nothing when `owner` was closed while a step waited.
std::optional<ControllerLogin> ChooseControllerLogin(
    QWidget* owner, const std::function<bool(const ControllerLogin&)>& before_access_code = {});

// The designer's own words for its transfers.
struct DesignerTransferTexts {
  std::string file_kind;            // "report file": "<file_kind> transfer status: <word>"
  std::string sent_message;         // "Report transfer to Corrant.net complete."
  std::string sent_caption;         // the caption of that box; empty: the application title
  std::string send_error_caption;   // "Error Sending Report"
  std::string read_error_caption;   // "Error Retrieving Report"
  std::string read_progress_title;  // "Reading Report..."
  // A cancel by the user ends the transfer without a box (on_end and on_failed still run),
  // unless a dump had begun to send: the controller's file may then be partial.
  bool quiet_cancel = false;
  // A dump's local image is a new file of a unique name, removed when the transfer ends
  // however it ends, so that two dumps never share it and none is left behind.
  bool temporary_image = false;
  // A read that brings more than this is stopped and refused: no image of the kind is larger.
  uint32_t largest_image = kControllerImageBuffer;
};

// One running Dump or Read of a designer view. It holds the view's document busy until
// it ends, so that the window refuses to close meanwhile. It is a child of the view:
// should the view go all the same, the transfer is cancelled, its worker waited for and
// no callback run. Otherwise it reports the end in a message box, runs the designer's
// callback and deletes itself.
class CDesignerTransfer : public QObject {
  Q_OBJECT
 public:
  // Dump: writes `image` to <LocalImageFolder>/<image_name> (through a temporary file),
  // or with `temporary_image` to a new uniquely named file there (in the temporary folder
  // when the host names none), and uploads it to "CONFIG/<image_name>": 3 attempts 3 s apart, time-out 3000 ms,
  // expected size the image's. Null after showing why it could not start. At the end: the
  // sent message, or the thread's text (a cancel included) with send_error_caption, and
  // when data had gone out, that the controller's file may now be incomplete and a new
  // dump will replace it; then on_end(ok).
  static CDesignerTransfer* StartUpload(QWidget* view, const ControllerLogin& login, const std::string& image_name,
                                        const std::vector<uint8_t>& image, const DesignerTransferTexts& texts,
                                        std::function<void(bool ok)> on_end = {});
  // Read: a progress window ("Opening FTP Connection to Corrant ...", Cancel stops here
  // silently), a temporary file, and the download of "CONFIG/<image_name>" into it
  // (expected size 0xFFFF). At the end: a failure or a cancel shows the thread's text
  // with read_error_caption and runs on_failed; a success hands the downloaded bytes to
  // on_image (the temporary file is already removed), and on_image returning false runs
  // on_failed. A partial download is never handed over.
  static CDesignerTransfer* StartDownload(QWidget* view, const ControllerLogin& login, const std::string& image_name,
                                          const DesignerTransferTexts& texts,
                                          std::function<bool(const std::vector<uint8_t>& image)> on_image,
                                          std::function<void()> on_failed);
  ~CDesignerTransfer() override;

  // Transfers alive in the program (tests wait for none).
  static int Running();
  CTransferThread* Thread() const { return thread_; }
  // The local image of a dump, or the temporary file of a read.
  const std::string& LocalPath() const { return local_path_; }

 signals:
  // "<file_kind> transfer status: <word>", also shown in the status bar of the view's frame.
  void statusChanged(const QString& text);
  // After the message box and the callbacks.
  void ended(bool ok);

 private:
  CDesignerTransfer(QWidget* view, const DesignerTransferTexts& texts);
  bool StartThread(CTransferThread* thread, const ControllerLogin& login, const std::string& image_name,
                   uint32_t expected_size);
  void OnStatus(const QString& word);
  void OnDone(bool upload);
  // Removes a file of our own making: a read's download, or a dump's temporary image.
  void RemoveTemporaryFile();

  QWidget* view_;
  DocumentCommand busy_;
  DesignerTransferTexts texts_;
  QPointer<CTransferThread> thread_;
  std::string local_path_;
  bool temporary_ = false;
  std::function<void(bool)> on_end_;
  std::function<bool(const std::vector<uint8_t>&)> on_image_;
  std::function<void()> on_failed_;
};
