// The small parsers of outside text: values, IP addresses, serial line modes, the
// command line and shell commands, folder drag data and time strings.
#include <string>
#include <vector>

#include "config/value_text.h"
#include "foundation/command_line.h"
#include "fuzz_support.h"
#include "link/ip_address.h"
#include "link/line_settings.h"
#include "views/corrant_data.h"
#include "views/value_edit_checks.h"

// Feeds one input text to each parser in turn; most results are thrown away, so only a crash or
// sanitizer fault counts. IP addresses and folder data must survive a round trip, and formatted
// line settings must parse again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)ValueTextToInt(text);
  (void)ValueTextToUnsigned(text);
  (void)NarrowToFloat(ValueTextToDouble(text));
  if (const auto ip = ParseDottedIp(text)) FUZZ_CHECK(ParseDottedIp(DottedAddress(*ip)) == ip);
  (void)IpAddressFromValueText(text);
  (void)AlarmBitsFromValueText(text);
  (void)CheckNumberRange(text, -1000.0f, 1000.0f);
  (void)CheckTextLength(text, 20);
  LineSettings settings;
  if (BuildLineSettings(text, settings)) {
    LineSettings again;
    // The settings parsed back are not compared with the first ones; only their parsing again is
    // checked.
    FUZZ_CHECK(BuildLineSettings(FormatLineSettings(settings), again));
  }
  std::string time = text;
  (void)IsValidTimeString(time);
  if (const auto folder = DecodeCorrantFolder(text)) FUZZ_CHECK(DecodeCorrantFolder(EncodeCorrantFolder(*folder)) == folder);
  (void)ParseDdeCommand(text);
  std::vector<std::string> args;
  std::size_t start = 0;
  // Splits at NUL bytes, and running to size() keeps the last piece: "a\0b" gives {"a","b"}, "a\0"
  // gives {"a",""}, and empty text gives {""}.
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\0') {
      args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  (void)ParseCommandLine(args);
  return 0;
}
