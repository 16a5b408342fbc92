/*
 * Frames a hand-off request as a 4-byte length followed by a body, and reads such a frame back.
 * EncodeHandOff writes the verb and the path, and for PrintTo only the three printer fields, each
 * after its own length. DecodeHandOff checks the outer length against the limit and waits for the
 * whole frame. It then takes the fields one by one with TakeField and refuses anything left over.
 */
#include "foundation/hand_off.h"

namespace {

constexpr std::size_t kLengthBytes = 4;
// The verb and four fields at their longest.
constexpr uint64_t kMaxBody = 1 + 4 * (kLengthBytes + uint64_t{kMaxHandOffField});

// The low byte goes first: a length of 300 goes out as the bytes 2C 01 00 00, and only the low 32
// bits of n are written.
void PutLength(std::string& out, std::size_t n) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

// Reads back the four bytes PutLength writes; the caller must already have checked that four are
// there.
uint32_t GetLength(std::string_view bytes) {
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return n;
}

// Takes one field off the front of `body`; false when it is not all there or not allowed.
bool TakeField(std::string_view& body, std::string* field) {
  if (body.size() < kLengthBytes) return false;
  const uint32_t n = GetLength(body);
  body.remove_prefix(kLengthBytes);
  // The length is checked against both the limit and what is left before any bytes are taken, so
  // an announced length larger than the body reads nothing past it.
  if (n > kMaxHandOffField || n > body.size()) return false;
  std::string_view bytes = body.substr(0, n);
  if (bytes.find('\0') != std::string_view::npos) return false;
  *field = std::string(bytes);
  body.remove_prefix(n);
  return true;
}

}  // namespace

std::string EncodeHandOff(const HandOffRequest& request) {
  std::string body(1, static_cast<char>(request.verb));
  auto field = [&body](const std::string& s) {
    PutLength(body, s.size());
    body += s;
  };
  field(request.path);
  if (request.verb == HandOffRequest::Verb::PrintTo) {
    field(request.printer_name);
    field(request.driver_name);
    field(request.port_name);
  }
  std::string out;
  PutLength(out, body.size());
  return out + body;
}

HandOffRead DecodeHandOff(std::string_view data, HandOffRequest* out) {
  if (data.size() < kLengthBytes) return HandOffRead::Incomplete;
  const uint32_t n = GetLength(data);
  // A zero length would leave no verb byte. A length past the limit is refused at once, so it is
  // never waited for.
  if (n == 0 || n > kMaxBody) return HandOffRead::Bad;
  const std::size_t whole = kLengthBytes + static_cast<std::size_t>(n);
  if (data.size() > whole) return HandOffRead::Bad;  // one message per connection
  if (data.size() < whole) return HandOffRead::Incomplete;

  std::string_view body = data.substr(kLengthBytes);
  HandOffRequest request;
  // body holds at least one byte here, because n is at least 1 and the whole frame has arrived.
  switch (body[0]) {
    case 'O': request.verb = HandOffRequest::Verb::Open; break;
    case 'P': request.verb = HandOffRequest::Verb::Print; break;
    case 'T': request.verb = HandOffRequest::Verb::PrintTo; break;
    default: return HandOffRead::Bad;
  }
  body.remove_prefix(1);
  if (!TakeField(body, &request.path)) return HandOffRead::Bad;
  if (request.verb == HandOffRequest::Verb::PrintTo &&
      (!TakeField(body, &request.printer_name) || !TakeField(body, &request.driver_name) ||
       !TakeField(body, &request.port_name) || request.printer_name.empty()))
    return HandOffRead::Bad;
  if (!body.empty()) return HandOffRead::Bad;
  if (request.verb != HandOffRequest::Verb::Open && request.path.empty()) return HandOffRead::Bad;
  *out = std::move(request);
  return HandOffRead::Complete;
}
