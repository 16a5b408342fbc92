// Print formats stored in files and images: any text is checked and applied without ever
// reaching printf, and a format that passes the check reads as one conversion.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/print_format.h"
#include "fuzz_support.h"
#include "report/format_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const int data_type = in.Byte() % 12;
  double value;
  uint8_t raw[8] = {};
  for (uint8_t& b : raw) b = in.Byte();
  std::memcpy(&value, raw, sizeof value);
  const std::string format = in.Text(40);
  const int result = ValidateFormatString(data_type, format);
  FUZZ_CHECK(result >= 0 && result < kFormatCheckCount);
  const std::string number = FormatPrintValue(format, value);
  const std::string text = FormatPrintValue(format, std::string_view(format));
  FUZZ_CHECK(number.size() <= format.size() + 2 * kPrintFieldLimit + 700);
  FUZZ_CHECK(text.size() <= 2 * format.size() + kPrintFieldLimit);
  return 0;
}
