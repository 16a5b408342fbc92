// The whole device session with the controller's replies and the user's answers taken
// from the input: checks, revision, reads and dumps of folders and of everything.
#include <memory>

#include "config/device_session.h"
#include "fuzz_support.h"
#include "link/mini_protocol.h"
#include "link/terminal_protocol.h"
#include "memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DeviceSession* session = new DeviceSession();
  FuzzInput in(data, size);
  FuzzMessages messages(&in);
  session->m_Image.fill(0);
  const unsigned every = 1 + in.Byte();  // which records hold a value: every n-th
  for (std::size_t i = 0; i < session->RecordCount(); ++i) session->Record(i).m_bValid = i % every == 0;
  session->m_nCommPort = 1 + in.Byte() % 99;
  session->m_dwAddress = in.Byte() % 100;
  session->ConnectionState = in.Byte() % 6 - 1;
  session->m_nSelectedFolder = in.Byte() % 27 - 1;
  const bool mini = in.Flag();
  const uint8_t script = in.Byte();
  // The answers come from the front of the rest, the replies from all of it.
  auto stream = std::make_unique<MemoryStream>(in.Rest(), false);
  if (mini)
    session->m_pProtocol = std::make_unique<MiniProtocol>(std::move(stream), session->m_dwAddress);
  else
    session->m_pProtocol =
        std::make_unique<TerminalProtocol>(std::move(stream), kTerminalProtocolType, session->m_dwAddress);

  switch (script % 7) {
    case 0: session->CheckConnection(in.Flag()); break;
    case 1: (void)session->GetDeviceRevision(); break;
    case 2: session->SendLoCommand(); break;
    case 3: session->OnReadSelectedFolder(); break;
    case 4: session->OnDumpSelectedFolder(); break;
    case 5: session->OnReadAll(); break;
    default: session->OnDumpAll(); break;
  }
  for (std::size_t i = 0; i < session->RecordCount(); ++i) (void)session->FormatValue(session->Record(i));
  session->m_pProtocol.reset();
  return 0;
}
