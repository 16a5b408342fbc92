// Both reply readers over arbitrary bytes: a reply is read or refused with a status, the
// text of a rejection is found, and a good reply goes into the value store. Seeds over
// 5 KB (a reply longer than the reply buffer, noise longer than the bytes skipped before
// a start byte) raise libFuzzer's length limit past those 4 KiB cuts.
#include <memory>

#include "config/config_document.h"
#include "fuzz_support.h"
#include "link/mini_protocol.h"
#include "link/terminal_protocol.h"
#include "memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ConfigDocument* doc = new ConfigDocument();
  FuzzInput in(data, size);
  FuzzMessages messages(&in);
  const bool mini = in.Flag();
  const bool network = !mini && in.Flag();
  const int address = in.Byte() % 100;
  const std::size_t record = in.Byte() * 2u % doc->RecordCount();
  auto stream = std::make_unique<MemoryStream>(in.Rest(), network);
  MemoryStream* port = stream.get();
  std::unique_ptr<TerminalProtocol> protocol;
  if (mini)
    protocol = std::make_unique<MiniProtocol>(std::move(stream), address);
  else
    protocol = std::make_unique<TerminalProtocol>(std::move(stream), kTerminalProtocolType, address);

  for (int i = 0; i < 8; ++i) {
    FUZZ_CHECK(protocol->SendCommand("PV CF 102").has_value());
    std::string reply;
    const int status = protocol->ReadResponse(reply);
    FUZZ_CHECK(status == port->m_nStatus);
    if (status == 0) {
      FUZZ_CHECK(reply.size() < 4096);
      doc->SetValueFromText(doc->Record(record), reply.size() > 10 ? reply.substr(10) : std::string());
      (void)doc->FormatValue(doc->Record(record));
    } else if (status == 8) {
      (void)protocol->DeviceErrorText();
    } else if (status == 7) {
      break;  // the bytes ran out
    }
  }
  return 0;
}
