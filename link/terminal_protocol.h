// Terminal framing: "*", two address digits, the command, CR LF. The reply comes back the
// same way; its text ends at the last CR.
#pragma once

#include <vector>

#include "link/com_protocol.h"

class TerminalProtocol : public BrenmoorProtocol {
 public:
  // Serial form: unit address 1 until the owner sets m_nAddress.
  TerminalProtocol(int comNumber, const LineSettings& settings, int type);
  // Network form.
  TerminalProtocol(const std::string& host, int port, int type, int address);
  // Over a port built by the caller.
  TerminalProtocol(std::unique_ptr<ComStream> stream, int type, int address);

  std::optional<std::string> SendCommand(std::string_view command) override;
  int ReadResponse(std::string& reply) override;

  std::string m_strStart;
  std::string m_strEnd;
  char m_chTerminator;

 protected:
  // Builds start, address digits, command and end into frame; false (status 2) when the
  // address or the command does not fit.
  bool BuildFrame(std::string_view command, std::string& frame);
  // Skips bytes up to the start byte and stores it at reply_[0]. 0, or the failure status.
  int AwaitStart();
  // Judges the text reply_[3, textEnd): a reply too short for the address digits is 9, a
  // "NO" reply 8, anything else 0 with the text copied out.
  int FinishReply(int textEnd, std::string& reply);
  // The status to return after a failed port read (never 0).
  int ReadFailure() const;
  int SetStatus(int status);

  std::vector<char> reply_;
};
