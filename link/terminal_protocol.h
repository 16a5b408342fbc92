// Terminal framing: "*", two address digits, the command, CR LF. The reply comes back the
// same way; its text ends at the last CR.
#pragma once

#include <chrono>
#include <optional>
#include <string>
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
  // Reads frames until one answers the last command, within one deadline from its send:
  // a frame that does not repeat a program-code command ("PV", "XV", "PC", "XC" with
  // folder and code) is dropped like noise. The reply's address digits are not compared
  // with the address sent.
  int ReadResponse(std::string& reply) override;

  std::string m_strStart;
  std::string m_strEnd;
  char m_chTerminator;

 protected:
  // Builds start, address digits, command and end into frame; false (status 2) when
  // FrameRefusal (frame_check.h) refuses the command or the unit address.
  bool BuildFrame(std::string_view command, std::string& frame);
  // Notes what the reply must repeat and when it is due; SendCommand calls it once the
  // frame is out.
  void ExpectReplyTo(std::string_view command);
  // Reads one frame: 0 with its text, 8 for a rejection, kForeignReply for a frame that
  // does not answer the command, or the failure status.
  virtual int ReadFrame(std::string& reply);
  static constexpr int kForeignReply = -1;
  // Skips bytes up to the start byte and stores it at reply_[0]. 0, or the failure status.
  int AwaitStart();
  // Judges the text reply_[3, textEnd), which ends at a NUL within it: a reply too short
  // for the address digits is 9; a good one that does not repeat the command is
  // kForeignReply; a "NO" reply 8; anything else 0 with the text copied out.
  int FinishReply(int textEnd, std::string& reply);
  // The status to return after a failed port read (never 0).
  int ReadFailure() const;
  int SetStatus(int status);

  std::vector<char> reply_;

 private:
  std::string echo_;      // what a good reply must begin with; empty: anything
  std::optional<std::chrono::steady_clock::time_point> replyDeadline_;
};
