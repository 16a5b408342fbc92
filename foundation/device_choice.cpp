#include "foundation/device_choice.h"

#include <cstdio>

void FormatPortText(int comm_port, char (&out)[kPortTextSize]) {
  if (comm_port == 0) std::snprintf(out, sizeof out, "%s", "TCP/IP");
  else std::snprintf(out, sizeof out, "Com%d", comm_port);
}

namespace {

// The title cut or padded to `width` characters. A title is a file name, spelled in
// UTF-8: a cut never splits a letter, and a letter of several bytes pads as one.
std::string TitleColumn(const std::string& title, std::size_t width) {
  std::size_t letters = 0;
  std::size_t end = 0;
  for (; end < title.size(); ++end) {
    const bool starts_letter = (static_cast<unsigned char>(title[end]) & 0xC0u) != 0x80u;
    if (starts_letter && letters++ == width) break;
  }
  std::string name = title.substr(0, end);
  if (letters < width) name.append(width - letters, ' ');
  return name;
}

}  // namespace

std::string FormatDeviceChoiceRow(const std::string& title, const char* port_text, uint32_t address) {
  std::string name = TitleColumn(title, 12);
  char tail[64];
  std::snprintf(tail, sizeof tail, " \t\t(%s,  Address %u)", port_text, static_cast<unsigned>(address & 0xFFu));
  return name + tail;
}
