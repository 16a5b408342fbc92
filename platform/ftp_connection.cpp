#include "platform/ftp_connection.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#if defined(__linux__)
#include <linux/sockios.h>
#include <linux/tcp.h>
#endif

#include "platform/curl_library.h"

namespace {

using Clock = std::chrono::steady_clock;

// The library, once loaded; every use below comes after a successful Open.
const CurlLibrary& Curl() { return *LoadCurlLibrary(nullptr); }

// How long libcurl waits for the reply that ends a transfer when it is not told.
constexpr long kLibraryReplyTimeoutMs = 60000;

// The slowest reading server an upload waits for. We cannot see a server read what its
// kernel has taken: the kernel acknowledges data at once and, behind a small receive
// window, says nothing more until the reader has freed a good part of it. So silence on
// the data connection, and the wait for the final reply, are given the time the bytes
// the server may hold unread take at this rate.
constexpr uint64_t kSlowestServerBytesPerSecond = 500;

// How long a server at that rate takes to read `unread` bytes (at most a day).
long ReadingAllowanceMs(uint64_t unread) {
  constexpr uint64_t kDayMs = 24ull * 3600 * 1000;
  return static_cast<long>(std::min(unread, kDayMs / 1000 * kSlowestServerBytesPerSecond) * 1000 /
                           kSlowestServerBytesPerSecond);
}

long Seconds(long ms) { return ms <= 0 ? 0 : (ms + 999) / 1000; }

std::string Escape(CURL* handle, const std::string& segment) {
  char* e = Curl().easy_escape(handle, segment.c_str(), static_cast<int>(segment.size()));
  if (!e) return segment;
  std::string out(e);
  Curl().free(e);
  return out;
}

// A name sent inside a command must not end the command early.
bool SafeName(const std::string& name, FtpError* error) {
  if (name.find_first_of("\r\n") == std::string::npos) return true;
  if (error) {
    error->code = internet_error::kInternalError;
    error->message = InternetErrorText(error->code) + ": a file name holds a line end";
    error->response.clear();
  }
  return false;
}

}  // namespace

bool PrepareFileTransfers(std::string* error) { return LoadCurlLibrary(error) != nullptr; }

std::string InternetErrorText(int code) {
  namespace ie = internet_error;
  switch (code) {
    case ie::kNone: return {};
    case ie::kTimeout: return "The operation timed out";
    case ie::kExtendedError: return "The server returned an error reply";
    case ie::kNameNotResolved: return "The server name or address could not be resolved";
    case ie::kIncorrectPassword: return "The server refused the login: the user name or access code is not accepted";
    case ie::kOperationCancelled: return "The operation was cancelled";
    case ie::kCannotConnect: return "A connection with the server could not be established";
    case ie::kConnectionAborted: return "The connection with the server was closed";
    case ie::kConnectionReset: return "The connection with the server was reset";
    default: return "An internal error occurred in the file transfer";
  }
}

int FtpDefaultPort() {
  if (const char* env = std::getenv("TOLVANE_FTP_PORT")) {
    char* end = nullptr;
    long port = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && port > 0 && port < 65536) return static_cast<int>(port);
  }
  return 21;
}

// What one libcurl run needs besides the handle's lasting options.
struct FtpConnection::Step {
  std::string url;
  bool nobody = true;
  curl_slist* quote = nullptr;
  const Sink* sink = nullptr;
  const Source* source = nullptr;
  uint64_t upload_size = 0;
  uint64_t given = 0;  // bytes the source has given so far
  bool local_failed = false;
  bool cancelled = false;
  bool login = false;          // the connect and login of Open
  long deadline_ms = 0;        // the whole step, for a copy
  bool greeting_due = false;   // Open: the server must greet before greeting_deadline
  Clock::time_point greeting_deadline{};
  bool greeting_missed = false;
  // An upload: the data connection, and whether its data went silent or ran past the
  // deadline.
  curl_socket_t data_socket = CURL_SOCKET_BAD;
  bool data_stalled = false;
  bool data_ended = false;  // the server ended the data connection before it had all the data
  bool past_deadline = false;
  Clock::time_point started{};
  // An upload's replies, timed by the progress callback (reply_ms > 0): before the data
  // each within reply_ms of the last; while the data moves, none; once the server has
  // acknowledged it all, the final one within reply_ms plus the time the server may
  // still need to read what its kernel holds.
  long reply_ms = 0;
  Clock::time_point last_reply{};  // or the step's start
  bool data_begun = false;     // the source has been asked for data
  bool data_taken = false;     // the data has ended: all acknowledged, or the server ended it
  Clock::time_point taken_at{};
  bool reply_missed = false;
  // The signs that the server still takes the data, as last seen, and when one last moved.
  Clock::time_point data_moved{};
  uint64_t handed = 0;        // bytes libcurl has written to the data connection
  int queued = -1;            // bytes on it not yet acknowledged (-1: not looked yet)
  uint64_t window = 0;        // the receive window the server last advertised
  uint64_t acknowledged = 0;  // bytes the server's kernel has acknowledged
  // When a server reading at the slowest rate would have read all of those.
  Clock::time_point read_by{};
  ~Step() {
    if (quote) Curl().slist_free_all(quote);
  }
};

struct FtpCallbacks {
  struct Context {
    FtpConnection* self;
    FtpConnection::Step* step;
  };
  static size_t Reply(char* data, size_t size, size_t count, void* user) {
    auto* ctx = static_cast<Context*>(user);
    const int heard = ctx->self->replies_in_step_;
    ctx->self->OnReplyLine(data, size * count);
    if (ctx->self->replies_in_step_ != heard) ctx->step->last_reply = Clock::now();
    return size * count;
  }
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* step = static_cast<Context*>(user)->step;
    if (!step->sink || !(*step->sink)(reinterpret_cast<const uint8_t*>(data), size * count)) {
      step->local_failed = true;
      return 0;
    }
    return size * count;
  }
  static size_t Read(char* buffer, size_t size, size_t count, void* user) {
    auto* ctx = static_cast<Context*>(user);
    auto* step = ctx->step;
    // libcurl asks for more once it has handed what it had to the socket.
    step->data_begun = true;
    step->data_moved = Clock::now();
    // A server that has ended the data connection takes no more: the data ends here, and
    // libcurl reads the reply that says why. The step fails whatever that reply.
    if (step->given < step->upload_size && DataConnectionState(step->data_socket).ended) {
      step->data_ended = true;
      DataEnded(*step);
      return 0;
    }
    long n = step->source ? (*step->source)(reinterpret_cast<uint8_t*>(buffer), size * count) : 0;
    if (n < 0) {
      step->local_failed = true;
      return CURL_READFUNC_ABORT;
    }
    step->given += static_cast<uint64_t>(n);
    if (n == 0 && step->source) {
      // libcurl is not told the size, so that it asks once more at the end; a file that
      // ended early is caught here instead.
      if (step->given != step->upload_size) {
        step->local_failed = true;
        return CURL_READFUNC_ABORT;
      }
      if (!AwaitDataTaken(*ctx)) return CURL_READFUNC_ABORT;
      DataEnded(*step);
    }
    return static_cast<size_t>(n);
  }
  // From here on only the final reply is awaited; the data socket is libcurl's to close.
  static void DataEnded(FtpConnection::Step& step) {
    step.data_taken = true;
    step.taken_at = Clock::now();
  }
  // The last data has gone to the socket, but the kernel takes it long before a slow
  // server does: the server's final reply comes only after it has read it all, and that
  // reply's time-out must not start until then. So the end of the data is held back
  // until the server has acknowledged every byte, for as long as the data connection is
  // not silent (DataSilent) and the server has not ended it (DataConnectionState). What
  // its kernel has acknowledged it may still have to read: the final reply is given time
  // for that (ReplyDue).
  static bool AwaitDataTaken(Context& ctx) {
    FtpConnection::Step& step = *ctx.step;
    const FtpSettings& s = ctx.self->settings_;
    const auto deadline = step.started + std::chrono::milliseconds(step.deadline_ms);
    // On a fast link the last bytes are acknowledged within a millisecond or two; a slow
    // one is looked at every 10 ms.
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
      if (UnacknowledgedBytes(step.data_socket) <= 0) return true;
      // Its reply, often a 426, says why; libcurl reads it once the data has ended.
      if (DataConnectionState(step.data_socket).ended) return true;
      if (s.cancelled && s.cancelled()) {
        step.cancelled = true;
        return false;
      }
      // libcurl has handed every byte to the socket by now.
      if (DataSilent(ctx, step.given)) {
        step.data_stalled = true;
        return false;
      }
      if (step.deadline_ms > 0 && Clock::now() >= deadline) {
        step.past_deadline = true;
        return false;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
  }
  // Whether the data connection has been silent too long. A server reading steadily
  // through a small receive window may show nothing for many seconds: its kernel
  // advertises no room until the reader has freed a good part of what it holds, and it
  // may hold several times the largest window it advertised, as it takes more than a
  // window's worth each time it reopens it. So each byte acknowledged is taken to wait
  // unread behind those acknowledged before it, read at the slowest rate: by then
  // (read_by) a server still reading has freed all it holds and said so with a window
  // update. Silence is the data's time-out past that or past the last sign of progress
  // (libcurl handing more, the server acknowledging more or its window growing),
  // whichever is later. A server that stops reading is found within the time-out plus
  // the time its unread bytes, at most all it acknowledged, take at the slowest rate.
  static bool DataSilent(Context& ctx, uint64_t handed) {
    FtpConnection::Step& step = *ctx.step;
    const Clock::time_point now = Clock::now();
    const int queued = UnacknowledgedBytes(step.data_socket);
    const uint64_t window = AdvertisedWindow(step.data_socket);
    if (handed > step.handed || (step.queued >= 0 && queued < step.queued) || window > step.window)
      step.data_moved = now;
    step.handed = std::max(step.handed, handed);
    step.queued = queued;
    step.window = window;
    const uint64_t unacknowledged = std::min<uint64_t>(static_cast<uint64_t>(std::max(queued, 0)), step.handed);
    const uint64_t acknowledged = step.handed - unacknowledged;
    if (acknowledged > step.acknowledged) {
      step.read_by = std::max(step.read_by, now) +
                     std::chrono::milliseconds(ReadingAllowanceMs(acknowledged - step.acknowledged));
      step.acknowledged = acknowledged;
    }
    const auto silence = std::chrono::milliseconds(DataSilenceMs(ctx.self->settings_));
    return now >= std::max(step.data_moved, step.read_by) + silence;
  }
  // Silence on the data may last as long as the data's or the reply's time-out, as a
  // server that is busy with what it has taken may be slow to take more.
  static long DataSilenceMs(const FtpSettings& s) {
    const long ms = std::max(s.send_timeout_ms, s.receive_timeout_ms);
    return ms > 0 ? ms : kLibraryReplyTimeoutMs;
  }
  // Whether the server has reset the data connection or closed its end of it, and
  // whether libcurl may write to it now. Our kernel goes on counting the bytes it never
  // acknowledged and reports a reset only once (SO_ERROR), but the socket stays hung up.
  // A store's data connection is ours to close: a server that closes its end has given up
  // the store, and has read what its kernel took, else the close would have been a reset.
  struct DataConnection {
    bool ended = false;
    bool writable = false;
  };
  static DataConnection DataConnectionState(curl_socket_t socket) {
    DataConnection state;
    if (socket == CURL_SOCKET_BAD) return state;
#if defined(POLLRDHUP)
    constexpr short kPeerClosed = POLLRDHUP;
#else
    constexpr short kPeerClosed = 0;
#endif
    pollfd p{socket, static_cast<short>(POLLOUT | kPeerClosed), 0};
    if (poll(&p, 1, 0) != 1) return state;
    state.ended = (p.revents & (POLLHUP | POLLERR | kPeerClosed)) != 0;
    state.writable = (p.revents & POLLOUT) != 0;
    return state;
  }
  // Bytes sent on `socket` that the peer has not acknowledged yet; 0 when that cannot
  // be known.
  static int UnacknowledgedBytes(curl_socket_t socket) {
#if defined(SIOCOUTQ)
    int n = 0;
    if (socket != CURL_SOCKET_BAD && ioctl(socket, SIOCOUTQ, &n) == 0) return n;
#endif
    (void)socket;
    return 0;
  }
  // The receive window the server advertises on the data connection now (0: unknown).
  static uint64_t AdvertisedWindow(curl_socket_t socket) {
#if defined(__linux__) && defined(TCP_INFO)
    tcp_info info{};
    socklen_t length = sizeof info;
    if (socket != CURL_SOCKET_BAD && getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
        length >= offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd)
      return info.tcpi_snd_wnd;
#else
    (void)socket;
#endif
    return 0;
  }
  // When the reply the upload waits for is due; false while none is timed here.
  static bool ReplyDue(const FtpConnection::Step& step, Clock::time_point* due) {
    if (step.reply_ms <= 0) return false;
    const auto reply = std::chrono::milliseconds(step.reply_ms);
    if (!step.data_begun) {
      *due = step.last_reply + reply;
      return true;
    }
    if (!step.data_taken) return false;  // the data's silence rule holds meanwhile
    // The server may hold everything sent: besides what its kernel took, a server may
    // read the data at once and keep it until it has stored it.
    *due = step.taken_at + reply + std::chrono::milliseconds(ReadingAllowanceMs(step.given));
    return true;
  }
  // Every socket a step opens after the control connection is its data connection.
  static int SocketOptions(void* user, curl_socket_t socket, curlsocktype) {
    static_cast<Context*>(user)->step->data_socket = socket;
    return CURL_SOCKOPT_OK;
  }
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* ctx = static_cast<Context*>(user);
    // The connect time-out covers the way to the server's greeting; the login's reply
    // then has time of its own.
    if (ctx->step->greeting_due && ctx->self->replies_in_step_ == 0 && Clock::now() >= ctx->step->greeting_deadline) {
      ctx->step->greeting_missed = true;
      return 1;
    }
    // While an upload's data moves, its silence stands in for libcurl's low-speed limit.
    // A data connection the server has ended fails the step here only while libcurl holds
    // bytes it cannot send, or cannot write at all; else it asks for more next, and the
    // data ends there so that the server's reply is heard.
    const FtpConnection::Step& step = *ctx->step;
    if (step.source && step.data_begun && !step.data_taken) {
      const uint64_t handed = uploaded > 0 ? static_cast<uint64_t>(uploaded) : 0;
      const DataConnection data = DataConnectionState(step.data_socket);
      if (data.ended && (handed < step.given || !data.writable)) {
        ctx->step->data_ended = true;
        return 1;
      }
      if (DataSilent(*ctx, handed)) {
        ctx->step->data_stalled = true;
        return 1;
      }
    }
    Clock::time_point due;
    if (ReplyDue(*ctx->step, &due) && Clock::now() >= due) {
      ctx->step->reply_missed = true;
      return 1;
    }
    const auto& cancelled = ctx->self->settings_.cancelled;
    if (cancelled && cancelled()) {
      ctx->step->cancelled = true;
      return 1;
    }
    return 0;
  }
};

FtpConnection::FtpConnection() = default;

FtpConnection::~FtpConnection() { Close(); }

void FtpConnection::OnReplyLine(const char* data, std::size_t size) {
  if (replies_.Feed(std::string_view(data, size))) {
    last_response_ = replies_.Last();
    ++replies_in_step_;
  }
}

std::string FtpConnection::UrlOf(const std::string& dir, const std::string& name) const {
  std::string url = "ftp://" + settings_.server + ":" + std::to_string(settings_.port) + "/";
  std::size_t start = 0;
  while (start < dir.size()) {
    std::size_t slash = dir.find('/', start);
    std::string segment = dir.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!segment.empty()) url += Escape(handle_, segment) + "/";
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return url + Escape(handle_, name);
}

bool FtpConnection::Open(const FtpSettings& settings, FtpError* error) {
  Close();
  settings_ = settings;
  cwd_.clear();
  last_response_.clear();
  replies_ = FtpReplyReader();
  std::string why;
  const CurlLibrary* curl = LoadCurlLibrary(&why);
  if (!curl || !(handle_ = curl->easy_init())) {
    handle_ = nullptr;
    if (error) {
      error->code = internet_error::kInternalError;
      error->message = InternetErrorText(error->code) + (why.empty() ? std::string() : ": " + why);
      error->response.clear();
    }
    return false;
  }
  Step step;
  step.url = UrlOf("", "");
  step.login = true;
  if (!Perform(step, error)) {
    Close();
    return false;
  }
  return true;
}

void FtpConnection::Close() {
  if (!handle_) return;
  // QUIT goes out when the handle is cleaned up; a dead server must not hold it long.
  Curl().easy_setopt(handle_, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
  Curl().easy_cleanup(handle_);
  handle_ = nullptr;
}

bool FtpConnection::Perform(Step& step, FtpError* error) {
  if (error) *error = FtpError{};
  if (!handle_) {
    if (error) {
      error->code = internet_error::kConnectionAborted;
      error->message = InternetErrorText(error->code);
    }
    return false;
  }
  CURL* h = handle_;
  FtpCallbacks::Context ctx{this, &step};
  Curl().easy_setopt(h, CURLOPT_URL, step.url.c_str());
  Curl().easy_setopt(h, CURLOPT_USERNAME, settings_.user.c_str());
  Curl().easy_setopt(h, CURLOPT_PASSWORD, settings_.password.c_str());
  Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(h, CURLOPT_FTPPORT, settings_.passive ? nullptr : "-");
  long connect_ms = settings_.connect_timeout_ms;
  long reply_ms = settings_.receive_timeout_ms;
  if (step.login) {
    // libcurl's connect time-out runs until the login is done: it gets the login's time
    // on top, and the greeting is held to the connect time-out by the progress callback.
    const long login_ms = std::max(settings_.login_timeout_ms, reply_ms);
    if (connect_ms > 0) {
      step.greeting_due = true;
      step.greeting_deadline = Clock::now() + std::chrono::milliseconds(connect_ms);
      connect_ms += login_ms;
    }
    if (reply_ms > 0) reply_ms = login_ms;
  }
  if (step.source && reply_ms > 0) {
    // An upload's replies are timed by the progress callback; libcurl's own limit only
    // has to cover the longest of them, the final reply after a server that reads slowly.
    step.reply_ms = reply_ms;
    reply_ms += ReadingAllowanceMs(step.upload_size);
  }
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
  Curl().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(reply_ms));
  Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, step.deadline_ms);
  // The server's connection to our port in active mode is a reply like any other.
  Curl().easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, settings_.receive_timeout_ms > 0 ? settings_.receive_timeout_ms : 60000L);
  // Data that stops flowing for the time-out (whole seconds, libcurl's unit) ends the step.
  // An upload's data is watched by the progress callback instead (DataSilent): a server
  // reading through a small window takes nothing for longer than that.
  long stall_ms = step.source ? 0 : settings_.receive_timeout_ms;
  Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, stall_ms > 0 ? 1L : 0L);
  Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, Seconds(stall_ms));
  Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &FtpCallbacks::Reply);
  Curl().easy_setopt(h, CURLOPT_HEADERDATA, &ctx);
  Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &FtpCallbacks::Progress);
  Curl().easy_setopt(h, CURLOPT_XFERINFODATA, &ctx);
  Curl().easy_setopt(h, CURLOPT_NOBODY, step.nobody ? 1L : 0L);
  Curl().easy_setopt(h, CURLOPT_QUOTE, step.quote);
  Curl().easy_setopt(h, CURLOPT_UPLOAD, step.source ? 1L : 0L);
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &FtpCallbacks::Write);
  Curl().easy_setopt(h, CURLOPT_WRITEDATA, &ctx);
  Curl().easy_setopt(h, CURLOPT_READFUNCTION, &FtpCallbacks::Read);
  Curl().easy_setopt(h, CURLOPT_READDATA, &ctx);
  Curl().easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, &FtpCallbacks::SocketOptions);
  Curl().easy_setopt(h, CURLOPT_SOCKOPTDATA, &ctx);
  // Unknown to libcurl, so that the read callback hears the end of the data while the
  // data connection is still open.
  Curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
  replies_ = FtpReplyReader();
  replies_in_step_ = 0;
  std::string before = last_response_;
  last_response_.clear();

  const Clock::time_point started = Clock::now();
  step.started = step.last_reply = started;
  CURLcode rc = Curl().easy_perform(h);
  // Data the server cut short failed to go, even if the server then says otherwise.
  if (rc == CURLE_OK && step.data_ended) rc = CURLE_SEND_ERROR;
  // A step that ended on an error reply of its own keeps it; others show the last one.
  if (last_response_.empty()) last_response_ = before;
  if (rc == CURLE_OK) return true;
  if (!error) return false;

  namespace ie = internet_error;
  bool with_reply = false;
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: error->code = ie::kNameNotResolved; break;
    case CURLE_COULDNT_CONNECT: error->code = ie::kCannotConnect; break;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT: error->code = ie::kTimeout; break;
    case CURLE_LOGIN_DENIED:
      error->code = ie::kIncorrectPassword;
      with_reply = true;
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      if (step.greeting_missed || step.data_stalled || step.past_deadline || step.reply_missed) {
        error->code = ie::kTimeout;
        break;
      }
      if (step.data_ended) {
        error->code = ie::kConnectionAborted;
        break;
      }
      [[fallthrough]];
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
      error->code = step.cancelled ? ie::kOperationCancelled : ie::kInternalError;
      error->local = step.local_failed;
      break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_FTP_PRET_FAILED:
      error->code = ie::kExtendedError;
      with_reply = true;
      break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY: error->code = ie::kConnectionAborted; break;
    default: error->code = ie::kInternalError; break;
  }
  // A step the server ended with an error reply of its own (426, 452, ...) keeps its words.
  const bool error_reply = replies_in_step_ > 0 && !last_response_.empty() &&
                           (last_response_[0] == '4' || last_response_[0] == '5');
  if (error_reply && (error->code == ie::kConnectionAborted || error->code == ie::kInternalError) && !step.cancelled &&
      !step.local_failed) {
    error->code = ie::kExtendedError;
    with_reply = true;
  }
  if (error->code == ie::kTimeout) {
    error->at_login = step.login && replies_in_step_ > 0;
    // libcurl's clock starts a little after ours and may round: a time-out within a few
    // milliseconds of the deadline is the deadline.
    constexpr auto kClockSlack = std::chrono::milliseconds(50);
    error->deadline =
        step.deadline_ms > 0 && Clock::now() - started + kClockSlack >= std::chrono::milliseconds(step.deadline_ms);
  }
  error->message = InternetErrorText(error->code);
  if (error->at_login) error->message = "The server did not answer the login";
  if (error->code == ie::kInternalError) error->message += std::string(": ") + Curl().easy_strerror(rc);
  if (with_reply) {
    error->response = last_response_;
    if (error->code == ie::kIncorrectPassword && !last_response_.empty())
      error->message += " (" + ReplyLine(last_response_) + ")";
  }
  return false;
}

bool FtpConnection::SetCurrentDirectory(const std::string& dir, FtpError* error) {
  Step step;
  step.url = UrlOf(dir, "");
  if (!Perform(step, error)) return false;
  cwd_ = dir;
  return true;
}

bool FtpConnection::GetServerDirectory(std::string* dir, FtpError* error) {
  Step step;
  step.url = UrlOf(cwd_, "");
  step.quote = Curl().slist_append(nullptr, "PWD");
  if (!Perform(step, error)) return false;
  *dir = DirectoryOfPwdReply(last_response_);
  return true;
}

bool FtpConnection::CreateDirectory(const std::string& dir, FtpError* error) {
  if (!SafeName(dir, error)) return false;
  Step step;
  step.url = UrlOf(cwd_, "");
  step.quote = Curl().slist_append(nullptr, ("MKD " + dir).c_str());
  return Perform(step, error);
}

bool FtpConnection::Remove(const std::string& name, FtpError* error) {
  if (!SafeName(name, error)) return false;
  Step step;
  step.url = UrlOf(cwd_, "");
  step.quote = Curl().slist_append(nullptr, ("DELE " + name).c_str());
  return Perform(step, error);
}

bool FtpConnection::Get(const std::string& name, const Sink& sink, FtpError* error) {
  Step step;
  step.url = UrlOf(cwd_, name);
  step.nobody = false;
  step.sink = &sink;
  step.deadline_ms = settings_.transfer_deadline_ms;
  return Perform(step, error);
}

long UploadDeadlineMs(const FtpSettings& settings, uint64_t size) {
  if (settings.transfer_deadline_ms <= 0) return 0;
  // The reading, then the data's and the final reply's time-outs, with room to spare.
  const long timeout = std::max(settings.send_timeout_ms, settings.receive_timeout_ms);
  constexpr long kSpareMs = 30000;
  const long slowest = ReadingAllowanceMs(size) + 2 * (timeout > 0 ? timeout : kLibraryReplyTimeoutMs) + kSpareMs;
  return std::max(settings.transfer_deadline_ms, slowest);
}

bool FtpConnection::Put(const std::string& name, uint64_t size, const Source& source, FtpError* error) {
  Step step;
  step.url = UrlOf(cwd_, name);
  step.nobody = false;
  step.source = &source;
  step.upload_size = size;
  step.deadline_ms = UploadDeadlineMs(settings_, size);
  return Perform(step, error);
}

bool FtpConnection::QuerySize(const std::string& name, FtpSizeReply* reply, std::string* text, FtpError* error) {
  if (!SafeName(name, error)) return false;
  Step step;
  step.url = UrlOf(cwd_, "");
  // "*": a refusal is an answer to read here, not a failed step.
  step.quote = Curl().slist_append(nullptr, ("*SIZE " + name).c_str());
  if (!Perform(step, error)) return false;
  *reply = ParseSizeReply(last_response_);
  if (text) *text = ReplyLine(last_response_);
  return true;
}

std::string ReplyLine(const std::string& reply) {
  std::string out;
  for (char ch : reply)
    if (ch != '\r' && ch != '\n') out += ch;
  return out;
}

bool ServerStoredWhole(FtpConnection& connection, const std::string& name, uint64_t sent, std::string* why) {
  FtpSizeReply reply;
  FtpError e;
  std::string text, detail;
  if (!connection.QuerySize(name, &reply, &text, &e)) {
    detail = "no answer to SIZE: " + e.message;
  } else if (reply.kind == FtpSizeReply::Kind::kNotSupported) {
    return true;
  } else if (reply.kind == FtpSizeReply::Kind::kSize) {
    if (reply.size == sent) return true;
    detail = "it holds " + std::to_string(reply.size) + " of " + std::to_string(sent) + " bytes";
  } else {
    detail = text;
  }
  if (why) *why = "the controller did not store the whole image (" + detail + ")";
  return false;
}
