// The rows of the list from which a designer picks the controller it talks to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kPortTextSize = 7;  // "TCP/IP" or "Com99" and the terminator

// "Com<n>" for a serial port, "TCP/IP" for port 0, cut to fit kPortTextSize.
void FormatPortText(int comm_port, char (&out)[kPortTextSize]);

// "<title cut or padded to 12> \t\t(<port text>,  Address <low byte of address>)".
std::string FormatDeviceChoiceRow(const std::string& title, const char* port_text, uint32_t address);
