// A controller link over TCP/IP. Bytes that arrive are kept in a buffer of the port and
// handed out as the protocol asks for them. The peer closing the connection, or a fatal
// socket error, fails the read with status 7 and leaves the port not open, so that the
// owner's next connection check builds a new link.
//
// A purge drops whatever has arrived since the last reply was taken. It costs no system
// call only when nothing can have arrived: the last receive took everything the socket
// held a moment ago, the protocol read all of it, and no command has gone out since, as
// when a command follows the reply of the one before at once. Otherwise (a pause, a wait
// that gave up, bytes after a reply, a command whose reply was never read) it also empties
// the socket.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/com_stream.h"
#include "link/timeout_socket.h"

class TCPPort : public ComStream {
 public:
  // Connects at once, with the time-outs of GetLinkTimeouts(); failure leaves the port
  // not open with status 1.
  TCPPort(const std::string& host, int port);
  ~TCPPort() override;

  int Write(std::string_view data) override;
  int Read(char* buffer, int length, int terminator) override;
  void Flush() override {}
  void PurgeInput() override;
  void CloseIfHungUp() override;
  std::string Describe(int address) const override;
  bool IsNetwork() const override { return true; }
  bool InUse() const override { return m_pSocket->IsBusy(); }
  std::string LineKey() const override;
  std::chrono::milliseconds ReadTimeout() const override { return m_pSocket->m_nReceiveTimeout; }
  void SetReadTimeout(std::chrono::milliseconds timeout) override { m_pSocket->m_nReceiveTimeout = timeout; }

  std::unique_ptr<TimeoutSocket> m_pSocket;
  std::string m_strHost;

 private:
  // Waits for more bytes. False with the status set when none came.
  bool Fill();
  void MarkClosed();

  std::vector<char> input_;
  size_t inputPos_ = 0;
  size_t inputEnd_ = 0;
  // The last receive left the socket empty, at drainedAt_, and nothing has been sent since.
  bool drained_ = false;
  std::chrono::steady_clock::time_point drainedAt_;
};
