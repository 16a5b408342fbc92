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

  // Before the frame goes, the line is put back in step (PrepareLine); a command whose
  // wait for that the port's stop ends (the user's Escape) sends nothing.
  std::optional<std::string> SendCommand(std::string_view command) override;
  // Reads frames until one answers the last command, within one deadline from its send:
  // a frame that does not repeat a program-code command ("PV", "XV", "PC", "XC" with
  // folder and code) is dropped like noise. The reply's address digits are not compared
  // with the address sent. A reply not taken (the wait stopped or timed out) is left owed
  // on the line (LineStep).
  int ReadResponse(std::string& reply) override;

  std::string m_strStart;
  std::string m_strEnd;
  char m_chTerminator;

 protected:
  // Builds start, address digits, command and end into frame; false (status 2) when
  // FrameRefusal (frame_check.h) refuses the command or the unit address.
  bool BuildFrame(std::string_view command, std::string& frame);
  // Before a command: waits for a reply that the line still owes and drops it (until its
  // time runs out, or the port's stop ends the wait), then drops whatever else has
  // arrived. False, with the port's status saying why, when the wait was stopped or the
  // port failed: the command must not go.
  bool PrepareLine();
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
  // One reply's frames: those of earlier commands dropped, and a rejection held back
  // while one owed to an earlier command may still come ahead of this command's own.
  int ReadReply(std::string& reply);
  // After a reply's read: the line owes it no more when a frame came; after a stop or a
  // time-out it may still come within one more reply time past its own.
  void NoteReplyEnd(int status);
  // Reads the frame the line owes and drops it. 0 when it came or its time ran out, or the
  // failure status: stopped, or the port failed.
  int CatchUp();

  std::string echo_;      // what a good reply must begin with; empty: anything
  std::optional<std::chrono::steady_clock::time_point> replyDeadline_;
};
