// The macro language: a macro file's bytes become lines, the macro hands out the lines the
// terminal runs (GOTO, SHELL, IF, LET and ENDIF handled inside it), and each line is
// read as the terminal reads it: its keyword, WAITFOR's flag, the numbers of ADDRESS and
// DELAY, and its output line. Nothing reaches the disk or a shell.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "link/com_protocol.h"
#include "link/frame_check.h"
#include "terminal/macro.h"
#include "terminal/macro_keyword.h"
#include "terminal/output_line.h"
#include "terminal/wait_for_flags.h"

namespace {

class QuietEnvironment : public MacroEnvironment {
 public:
  // LOG lines go to the terminal; the log's state still steers what SHELL writes.
  bool LogOpen() override { return ++asked % 2 == 0; }
  void WriteLog(std::string_view bytes) override { logged += bytes.size(); }
  bool RunShell(const std::string& command) override {
    ++shells;
    return true;
  }

  int asked = 0;
  std::size_t logged = 0;
  int shells = 0;
};

void ReadAsTheTerminalDoes(const std::string& line, int depth, std::string& output) {
  const TerminalLine parsed = ClassifyTerminalLine(line);
  FUZZ_CHECK(parsed.argument.size() <= line.size());
  std::string reply;
  switch (parsed.keyword) {
    case MacroKeyword::Address: {
      const int address = ParseAddressArgument(parsed.argument);
      // The number as written is the number read, and a refusal names it.
      const std::string typed = AddressArgumentText(parsed.argument);
      FUZZ_CHECK(typed.size() <= parsed.argument.size() && ParseAddressArgument(typed) == address);
      const std::optional<std::string> refusal = UnitAddressRefusal(address, typed);
      FUZZ_CHECK(refusal.has_value() == (address < 0 || address > kMaxUnitAddress));
      FUZZ_CHECK(!refusal || refusal->find(typed) != std::string::npos);
      reply = std::to_string(address);
      break;
    }
    case MacroKeyword::None: {
      // A line goes out only when it fits a frame; the reason names what stops it.
      const bool fits = line.size() <= static_cast<std::size_t>(kMaxCommandLength) &&
                        line.find_first_of(std::string_view("\0\2\3\n\r", 5)) == std::string::npos;
      const std::optional<std::string> refusal = FrameRefusal(line, 1);
      FUZZ_CHECK(refusal.has_value() != fits);
      if (refusal) reply = *refusal;
      break;
    }
    case MacroKeyword::Delay: reply = std::to_string(ParseDelaySeconds(parsed.argument)); break;
    case MacroKeyword::WaitFor:
      if (auto request = ParseWaitFor(parsed.argument)) {
        FUZZ_CHECK(request->flag && request->flag->index >= 0 && request->flag->index <= 5);
        FUZZ_CHECK(request->message.size() <= parsed.argument.size());
        (void)WaitForSatisfied(*request, line);
        reply = WaitForStatusText(*request);
      }
      break;
    default: break;
  }
  const std::string device = FormatDeviceLine(depth, ParseAddressArgument(line), line, reply);
  const std::string terminal = FormatTerminalLine(depth, line, reply);
  // Both layouts put at least 42 characters before the blank and the reply.
  FUZZ_CHECK(device.size() >= 45 + reply.size() && device.compare(device.size() - 2, 2, "\r\n") == 0);
  FUZZ_CHECK(terminal.size() >= 45 + reply.size() && terminal.size() >= 2 * depth + line.size() + 3);
  AppendToOutput(output, device);
  AppendToOutput(output, terminal);
  FUZZ_CHECK(output.size() <= kOutputTrimThreshold);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int depth = input.Byte() % 17;
  const auto rest = input.Rest();
  const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), rest.size());

  QuietEnvironment env;
  CMacro macro(SplitMacroLines(bytes), nullptr, env);
  const std::size_t count = macro.Lines().size();
  std::string output;
  // A macro may loop for ever; a few rounds through its lines show every path.
  for (std::size_t step = 0; step < 4 * count + 8 && macro.m_nState == kMacroRunning; ++step) {
    std::optional<std::string> line = macro.GetNextCommand();
    FUZZ_CHECK(macro.m_nState == kMacroRunning || macro.m_nState == kMacroEnded);
    FUZZ_CHECK(macro.m_nState == kMacroEnded || (macro.m_nLineIndex >= 0 &&
                                                 static_cast<std::size_t>(macro.m_nLineIndex) <= count));
    if (line) ReadAsTheTerminalDoes(*line, depth, output);
  }
  FUZZ_CHECK(!macro.GetErrorText().empty());
  return 0;
}
