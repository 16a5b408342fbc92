#include "link/designer_transfer.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

#include "foundation/commands.h"
#include "foundation/file_io.h"
#include "foundation/message_service.h"
#include "widgets/progress_wnd.h"
#include "link/ip_address.h"
#include "link/transfer_thread.h"

namespace {

DesignerTransferHost* g_host = nullptr;
int g_running = 0;

// The designers' transfers all use these.
constexpr uint32_t kReadExpectedSize = 0xFFFF;
constexpr char kUser[] = "Tolvane";

// A new file of a unique name in `folder` (the temporary folder when empty) holding
// `bytes`; the path, or empty when it could not be made and written (nothing is left).
std::string MakeTemporaryFile(const std::string& folder = {}, const std::vector<uint8_t>& bytes = {}) {
  std::error_code ec;
  std::filesystem::path dir = folder.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(folder);
  if (ec) return {};
  std::string pattern = (dir / "tolvane-image-XXXXXX").string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 || done < bytes.size()) {
    unlink(pattern.c_str());
    return {};
  }
  return pattern;
}

// What an upload that stopped part way has left on the controller.
std::string PartialFileText(const std::string& remote_path) {
  return "The controller's file \"" + remote_path + "\" may now be incomplete. A new dump will replace it.";
}

}  // namespace

void SetDesignerTransferHost(DesignerTransferHost* host) { g_host = host; }

DesignerTransferHost* GetDesignerTransferHost() { return g_host; }

std::optional<ControllerLogin> ChooseControllerLogin(QWidget* owner,
                                                     const std::function<bool(const ControllerLogin&)>& before_access_code) {
  DesignerTransferHost* host = GetDesignerTransferHost();
  if (!host) return std::nullopt;
  // Each step waits in the event loop (a list to choose from, the revision asked of the
  // controller, the access code), where the owner may close.
  const QPointer<QWidget> alive(owner);
  auto gone = [&] { return owner != nullptr && alive.isNull(); };
  ControllerLogin login;
  login.controller = host->ChooseController(owner);
  if (gone()) return std::nullopt;
  switch (login.controller.result) {
    case ControllerChoice::Result::kChosen: break;
    case ControllerChoice::Result::kNoDocument:
      ShowMessage(cmd::kNoConfigurationDocument, MsgButtons::Ok, MsgIcon::Warning);
      return std::nullopt;
    case ControllerChoice::Result::kNotNetwork:
      Messages().Show(kNetworkLinkRequired, kNetworkLinkCaption, MsgButtons::Ok, MsgIcon::Warning);
      return std::nullopt;
    default: return std::nullopt;
  }
  login.server = DottedAddress(login.controller.address);
  if (before_access_code && !before_access_code(login)) return std::nullopt;
  if (gone() || !host->AskAccessCode(owner, &login.access_code) || gone()) return std::nullopt;
  return login;
}

namespace {
Document* DocumentOfView(QWidget* view) {
  const auto* v = dynamic_cast<View*>(view);
  return v ? v->GetDocument() : nullptr;
}
}  // namespace

CDesignerTransfer::CDesignerTransfer(QWidget* view, const DesignerTransferTexts& texts)
    : QObject(view), view_(view), busy_(DocumentOfView(view)), texts_(texts) {
  ++g_running;
}

CDesignerTransfer::~CDesignerTransfer() {
  // The worker ends before its file goes.
  delete thread_.data();
  RemoveTemporaryFile();
  --g_running;
}

void CDesignerTransfer::RemoveTemporaryFile() {
  if (!temporary_ || local_path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(local_path_, ec);
  temporary_ = false;
}

int CDesignerTransfer::Running() { return g_running; }

bool CDesignerTransfer::StartThread(CTransferThread* thread, const ControllerLogin& login,
                                    const std::string& image_name, uint32_t expected_size) {
  thread_ = thread;
  const DesignerTransferHost* host = GetDesignerTransferHost();
  const DesignerTransferTimeouts timeouts = host ? host->Timeouts() : DesignerTransferTimeouts{};
  thread->m_nTimeout = timeouts.timeout_ms;
  thread->m_strServer = login.server;
  thread->m_strUser = kUser;
  thread->m_strPassword = login.access_code;
  thread->m_strRemotePath = "CONFIG/" + image_name;
  thread->m_strLocalPath = local_path_;
  // Whatever file holds it, the image is the controller's file to the user.
  thread->m_strLocalName = image_name;
  thread->m_nAttempts = timeouts.attempts;
  thread->m_nRetryDelay = timeouts.retry_delay_s;
  thread->m_pOwner = view_;
  thread->m_nExpectedSize = expected_size;
  connect(thread, &CTransferThread::transferStatus, this, [this](CTransferThread*, const QString& w) { OnStatus(w); });
  connect(thread, &CTransferThread::uploadDone, this, [this](CTransferThread*, bool) { OnDone(true); });
  connect(thread, &CTransferThread::downloadDone, this, [this](CTransferThread*) { OnDone(false); });
  return thread->Start();
}

CDesignerTransfer* CDesignerTransfer::StartUpload(QWidget* view, const ControllerLogin& login,
                                                  const std::string& image_name, const std::vector<uint8_t>& image,
                                                  const DesignerTransferTexts& texts, std::function<void(bool)> on_end) {
  DesignerTransferHost* host = GetDesignerTransferHost();
  std::string folder = host ? host->LocalImageFolder() : std::string();
  std::string path = folder.empty() ? image_name : folder + "/" + image_name;
  std::string error;
  if (texts.temporary_image) {
    path = MakeTemporaryFile(folder, image);
    if (path.empty()) {
      Messages().Show("Unable to create a temporary file for the image", "Error", MsgButtons::Ok, MsgIcon::Error);
      return nullptr;
    }
  } else if (!WriteFileAtomically(path, image, &error, LinkPolicy::kReplaceLink)) {
    Messages().Show("Unable to create file " + path, "Error", MsgButtons::Ok, MsgIcon::Error);
    return nullptr;
  }
  auto* t = new CDesignerTransfer(view, texts);
  t->local_path_ = path;
  t->temporary_ = texts.temporary_image;
  t->on_end_ = std::move(on_end);
  if (!t->StartThread(new CUploadThread(t), login, image_name, static_cast<uint32_t>(image.size()))) {
    delete t;
    Messages().Show("Unable to create thread for transfer", "Error", MsgButtons::Ok, MsgIcon::None);
    return nullptr;
  }
  return t;
}

CDesignerTransfer* CDesignerTransfer::StartDownload(QWidget* view, const ControllerLogin& login,
                                                    const std::string& image_name, const DesignerTransferTexts& texts,
                                                    std::function<bool(const std::vector<uint8_t>&)> on_image,
                                                    std::function<void()> on_failed) {
  {
    CProgressWnd progress(view ? view->window() : nullptr, QString::fromLatin1(texts.read_progress_title.c_str()));
    progress.SetText(std::string("Opening FTP Connection to Corrant ..."));
    progress.SetRange(0, 2, 1);
    if (!progress.StepAndPump()) return nullptr;
  }
  std::string temp = MakeTemporaryFile();
  if (temp.empty()) {
    ShowMessage("Cannot create temporary file");
    return nullptr;
  }
  auto* t = new CDesignerTransfer(view, texts);
  t->local_path_ = temp;
  t->temporary_ = true;
  t->on_image_ = std::move(on_image);
  t->on_failed_ = std::move(on_failed);
  auto* thread = new CDownloadThread(t);
  thread->m_nMaxSize = texts.largest_image;
  if (!t->StartThread(thread, login, image_name, kReadExpectedSize)) {
    delete t;
    Messages().Show("Unable to create thread for read operation", "Error", MsgButtons::Ok, MsgIcon::None);
    return nullptr;
  }
  return t;
}

void CDesignerTransfer::OnStatus(const QString& word) {
  QString text = QString::fromLatin1(texts_.file_kind.c_str()) + QStringLiteral(" transfer status: ") + word;
  if (view_)
    if (auto* frame = qobject_cast<QMainWindow*>(view_->window())) frame->statusBar()->showMessage(text);
  emit statusChanged(text);
}

void CDesignerTransfer::OnDone(bool upload) {
  if (!thread_) return;
  std::string text = thread_->GetResultText();
  bool ok = thread_->m_bFailed == 0;
  const bool quiet = !ok && texts_.quiet_cancel && thread_->m_hCancelEvent.IsSet();
  // The server replaced the controller's file as the first bytes came: an upload that
  // ends early, however it ends, leaves only part of it there.
  const bool partial = upload && !ok && thread_->m_bDataSent != 0;
  const std::string remote_path = thread_->m_strRemotePath;
  thread_->StopTransfer();
  thread_ = nullptr;
  // The worker has let go of the file. A read's bytes are taken first; then the file goes
  // before any box, which may stay open until the program is ended.
  std::vector<uint8_t> bytes;
  std::string error;
  const bool read = !upload && ok && ReadWholeFile(local_path_, &bytes, &error);
  RemoveTemporaryFile();
  // A message box waits in the event loop; the busy document keeps the view, and this
  // child of it, alive meanwhile, and nothing runs on should they have gone all the same.
  const QPointer<CDesignerTransfer> self(this);
  if (upload) {
    if (ok)
      Messages().Show(texts_.sent_message, texts_.sent_caption.empty() ? kAppTitle : texts_.sent_caption,
                      MsgButtons::Ok, MsgIcon::None);
    else if (partial)
      Messages().Show((quiet ? std::string() : text + "\n\n") + PartialFileText(remote_path),
                      texts_.send_error_caption, MsgButtons::Ok, MsgIcon::Warning);
    else if (!quiet)
      Messages().Show(text, texts_.send_error_caption, MsgButtons::Ok, MsgIcon::None);
    if (!self) return;
    if (on_end_) on_end_(ok);
  } else if (!ok) {
    if (!quiet) Messages().Show(text, texts_.read_error_caption, MsgButtons::Ok, MsgIcon::None);
    if (!self) return;
    if (on_failed_) on_failed_();
  } else {
    if (!read) {
      ShowMessage("Unable to open temporary file");
      ok = false;
    } else {
      ok = on_image_ && on_image_(bytes);
    }
    if (!self) return;
    if (!ok && on_failed_) on_failed_();
  }
  if (!self) return;
  emit ended(ok);
  deleteLater();
}
