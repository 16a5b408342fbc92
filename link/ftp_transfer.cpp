#include "link/ftp_transfer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "foundation/pace.h"
#include "link/manual_reset_event.h"
#include "platform/ftp_connection.h"

namespace {


// A step that failed, with the text the view will show.
struct Failure {
  std::string text;
};
// The user cancelled before the copy began.
struct Cancelled {};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// An internet error outside the login: its number, then what the server said (or, with
// no reply, what went wrong).
std::string InternetExceptionText(const FtpError& e) {
  std::string text = "Internet Exception Error " + std::to_string(e.code);
  const std::string detail = e.response.empty() ? e.message : ReplyLine(e.response);
  if (!detail.empty()) text += " " + detail;
  return text;
}

// The server's reply to a failed step, at most 255 bytes, line ends removed.
std::string ReplyText(const FtpConnection& c) { return ReplyLine(c.LastResponse().substr(0, 255)); }

// A copy that failed on the network: past its deadline, or the internet error.
std::string CopyFailureText(const FtpError& e, const std::string& name, long deadline_ms) {
  if (e.deadline)
    return "The transfer of " + name + " did not finish within " + std::to_string((deadline_ms + 999) / 1000) +
           " seconds";
  return InternetExceptionText(e);
}

// A refusal of the file itself, not a copy the server broke off once begun: a 426 comes
// after the server opened the data connection, however few bytes had arrived by then.
bool RefusedTheFile(const FtpError& e) {
  return e.code == internet_error::kExtendedError && e.response.compare(0, 3, "426") != 0;
}

std::string FileErrorText(int err, const std::string& path) {
  return "File Error " + std::to_string(err) + " " + path;
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

class Transfer {
 public:
  Transfer(const TransferRequest& r, TransferObserver& o, ManualResetEvent& cancel, TransferOutcome& out)
      : r_(r), o_(o), cancel_(cancel), out_(out) {}

  void Download();
  void Upload();

 private:
  void Connect();
  void SplitRemotePath(std::string* dir, std::string* name) const;
  void ChangeToRemoteDir();
  // Shows the bytes done on line 1 and the bar, at most every 50 ms and at the end.
  void ShowProgress(const std::string& name, uint64_t done, bool last);

  const TransferRequest& r_;
  TransferObserver& o_;
  ManualResetEvent& cancel_;
  TransferOutcome& out_;
  FtpConnection connection_;
  Pace shown_{std::chrono::milliseconds(50)};
};

void Transfer::Connect() {
  o_.PostStatus("Connecting");
  FtpSettings s;
  s.server = r_.server;
  s.port = r_.ftp_port;
  s.user = r_.user;
  s.password = r_.password;
  s.passive = r_.passive;
  s.connect_timeout_ms = s.receive_timeout_ms = s.send_timeout_ms = r_.timeout_ms;
  s.login_timeout_ms = r_.login_timeout_ms;
  s.transfer_deadline_ms = r_.deadline_ms;
  s.cancelled = [this] { return cancel_.IsSet(); };
  const int attempts = r_.attempts < 1 ? 1 : r_.attempts;
  for (int attempt = 1;; ++attempt) {
    o_.SetStatus1("Connecting to " + r_.server + " (Attempt " + std::to_string(attempt) + " of " +
                  std::to_string(attempts) + ")");
    FtpError e;
    if (connection_.Open(s, &e)) return;
    if (e.code == internet_error::kOperationCancelled) throw Cancelled{};
    // The controller greeted us and then left the login unanswered: it would do the same
    // again, and a wrong code must not look like a dead line.
    if (e.at_login)
      throw Failure{"The controller did not answer the login (no reply within " +
                    std::to_string((std::max(r_.login_timeout_ms, static_cast<long>(r_.timeout_ms)) + 999) / 1000) +
                    " seconds)"};
    // A refused login is final: trying the same code again would only be refused again.
    if (attempt >= attempts || e.code == internet_error::kIncorrectPassword) throw Failure{e.message.substr(0, 1023)};
    o_.SetStatus1("Failed to connect to " + r_.server + " (Attempt " + std::to_string(attempt) + " of " +
                  std::to_string(attempts) + ")");
    o_.SetStatus2("Retrying after " + std::to_string(r_.retry_delay_s) + " seconds...");
    if (cancel_.WaitFor(r_.retry_delay_s * 1000)) throw Cancelled{};
    o_.PostStatus("Retrying");
    o_.SetStatus2("");
  }
}

void Transfer::SplitRemotePath(std::string* dir, std::string* name) const {
  std::size_t slash = r_.remote_path.rfind('/');
  if (slash == std::string::npos) {
    dir->clear();
    *name = r_.remote_path;
  } else {
    *dir = r_.remote_path.substr(0, slash);
    *name = r_.remote_path.substr(slash + 1);
  }
}

void Transfer::ChangeToRemoteDir() {
  FtpError e;
  if (!connection_.SetCurrentDirectory(out_.remote_dir, &e)) {
    if (e.code == internet_error::kExtendedError) throw Failure{ReplyText(connection_)};
    if (e.code == internet_error::kOperationCancelled) throw Cancelled{};
    throw Failure{InternetExceptionText(e)};
  }
}

void Transfer::ShowProgress(const std::string& name, uint64_t done, bool last) {
  uint32_t expected = out_.expected_size;
  // Unsigned 32-bit arithmetic, as the bar has always been driven: past 100% it wraps.
  int percent = expected == 0 ? 0 : static_cast<int>(static_cast<uint32_t>(done) * 100u / expected);
  // The dialog lives on the user-interface thread: a fast copy must not bury it in updates.
  if (last) shown_.Mark();
  else if (!shown_.Due()) return;
  o_.SetStatus1(name + " (" + std::to_string(static_cast<uint32_t>(done)) + " of " + std::to_string(expected) +
                "  bytes transferred)");
  o_.StepTo(percent);
}

void Transfer::Download() {
  o_.SetCaption(TransferCaption(r_));
  o_.StepTo(0);
  o_.SetStatus2("");
  if (!r_.local_path.empty() && r_.local_path.back() == '/') {
    std::error_code ec;
    std::filesystem::create_directories(r_.local_path, ec);
    if (ec) throw Failure{FileErrorText(ec.value(), r_.local_path)};
    out_.folder_created = true;
    return;
  }
  Connect();
  std::string name;
  SplitRemotePath(&out_.remote_dir, &name);
  ChangeToRemoteDir();

  o_.SetStatus1(name);
  o_.SetStatus2("to: " + r_.local_path);
  File local(std::fopen(r_.local_path.c_str(), "wb"));
  if (!local) throw Failure{"Unable to create file " + r_.local_path};

  o_.SetStatus1("Opening " + name);
  o_.PostStatus("Downloading");
  o_.SetRange(100);
  uint64_t done = 0;
  int write_errno = 0;
  bool copying = false;
  bool too_large = false;
  FtpError e;
  bool ok = connection_.Get(name, [&](const uint8_t* data, std::size_t size) {
    copying = true;
    // Nothing larger than the largest image of its kind is kept, however long it runs.
    if (r_.max_size != 0 && done + size > r_.max_size) {
      too_large = true;
      return false;
    }
    if (std::fwrite(data, 1, size, local.get()) != size) {
      write_errno = errno;
      return false;
    }
    done += size;
    ShowProgress(name, done, false);
    return true;
  }, &e);
  int close_rc = std::fclose(local.release());
  if (ok && close_rc != 0) throw Failure{FileErrorText(errno, r_.local_path)};
  if (!ok) {
    if (e.code == internet_error::kOperationCancelled) {
      out_.cancelled = true;
    } else if (too_large) {
      throw Failure{"The image " + name + " on the controller is too large: it holds more than " +
                    std::to_string(r_.max_size) + " bytes, the most an image of its kind may hold"};
    } else if (write_errno != 0 || e.local) {
      throw Failure{FileErrorText(write_errno, r_.local_path)};
    } else if (!copying && RefusedTheFile(e)) {
      throw Failure{"Unable to open remote file " + name};
    } else {
      throw Failure{CopyFailureText(e, name, r_.deadline_ms)};
    }
  }
  ShowProgress(name, done, true);
  o_.SetStatus1("Closing connection to " + r_.server);
  o_.PostStatus("Finished");
}

void Transfer::Upload() {
  o_.SetCaption(TransferCaption(r_));
  o_.StepTo(0);
  o_.SetStatus2("");
  std::string name;
  SplitRemotePath(&out_.remote_dir, &name);
  if (!r_.remote_path.empty() && r_.remote_path.back() == '/') {
    // Only the folder is asked for.
    Connect();
    FtpError e;
    if (!connection_.CreateDirectory(out_.remote_dir, &e)) {
      if (e.code == internet_error::kExtendedError) throw Failure{ReplyText(connection_)};
      throw Failure{InternetExceptionText(e)};
    }
    std::string dir;
    if (connection_.GetServerDirectory(&dir, &e)) out_.remote_dir = dir;
    out_.expected_size = 0xFFFFFFFFu;
    o_.SetStatus1("Closing connection to " + r_.server);
    o_.PostStatus("Finished");
    return;
  }
  Connect();
  ChangeToRemoteDir();
  o_.SetStatus1(ShownLocalName(r_));
  o_.SetStatus2("to: " + name);
  File local(std::fopen(r_.local_path.c_str(), "rb"));
  if (!local) throw Failure{"Unable to open file " + r_.local_path};
  std::error_code ec;
  uint64_t length = std::filesystem::file_size(r_.local_path, ec);
  if (ec) throw Failure{FileErrorText(ec.value(), r_.local_path)};

  o_.SetStatus1("Opening " + name);
  o_.SetRange(100);
  o_.PostStatus("Uploading");
  out_.expected_size = static_cast<uint32_t>(length);
  uint64_t done = 0;
  int read_errno = 0;
  FtpError e;
  bool ok = connection_.Put(name, length, [&](uint8_t* buffer, std::size_t size) -> long {
    std::size_t n = std::fread(buffer, 1, size, local.get());
    if (n < size && std::ferror(local.get())) {
      read_errno = errno ? errno : EIO;
      return -1;
    }
    done += n;
    if (n > 0) out_.data_sent = true;
    ShowProgress(ShownLocalName(r_), done, false);
    return static_cast<long>(n);
  }, &e);
  local.reset();
  if (!ok) {
    if (e.code == internet_error::kOperationCancelled) {
      out_.cancelled = true;
    } else if (read_errno != 0 || e.local) {
      throw Failure{FileErrorText(read_errno, r_.local_path)};
    } else if (done == 0 && RefusedTheFile(e)) {
      // The server would not take the file.
      throw Failure{"Unable to open remote file " + name};
    } else {
      throw Failure{CopyFailureText(e, name, UploadDeadlineMs(connection_.Settings(), length))};
    }
  }
  // A server may answer 226 for bytes it never kept: ask what it holds.
  std::string why;
  if (ok && !ServerStoredWhole(connection_, name, done, &why)) throw Failure{Quoted(r_.remote_path) + " upload failed: " + why};
  ShowProgress(ShownLocalName(r_), done, true);
  o_.SetStatus1("Closing connection to " + r_.server);
  o_.PostStatus("Finished");
}

}  // namespace

std::string TransferCaption(const TransferRequest& r) {
  return r.direction == TransferRequest::Direction::kDownload ? "Receiving " + r.remote_path
                                                              : "Sending " + ShownLocalName(r);
}

const std::string& ShownLocalName(const TransferRequest& r) {
  return r.local_name.empty() ? r.local_path : r.local_name;
}

std::string CancelledText(const TransferRequest& r) {
  return Quoted(r.remote_path) +
         (r.direction == TransferRequest::Direction::kDownload ? " download cancelled." : " upload cancelled.");
}

TransferOutcome RunFtpTransfer(const TransferRequest& request, TransferObserver& observer, ManualResetEvent& cancel) {
  TransferOutcome out;
  out.expected_size = request.expected_size;
  const bool download = request.direction == TransferRequest::Direction::kDownload;
  std::string result;
  if (cancel.IsSet()) {
    out.cancelled = true;
  } else {
    observer.PostStatus("Initializing");
    Transfer t(request, observer, cancel, out);
    try {
      if (download)
        t.Download();
      else
        t.Upload();
    } catch (const Failure& f) {
      result = f.text;
    } catch (const Cancelled&) {
      out.cancelled = true;
    }
  }
  // The views show the text on one line.
  std::string clean;
  for (char ch : result) {
    if (ch == '\n')
      clean += ' ';
    else if (ch != '\r')
      clean += ch;
  }
  if (out.cancelled) {
    // A cancel is never a success: the views must not report a partial file as sent or
    // parse a partial download.
    out.failed = true;
    out.text = CancelledText(request);
  } else if (!clean.empty()) {
    out.failed = true;
    out.text = clean;
  } else if (download && out.folder_created) {
    out.text = Quoted(request.local_path) + " folder successfully created.";
  } else {
    out.text = Quoted(request.remote_path) + (download ? " successfully downloaded." : " successfully uploaded.");
  }
  return out;
}
