// A serial line's settings, as the communications set-up keeps them: the mode text
// "38400,N,8,1" (baud rate, parity letter, data bits, stop bits) and its parsed form.
#pragma once

#include <string>
#include <string_view>

enum LineParity : int { kParityNone = 0, kParityOdd = 1, kParityEven = 2, kParityMark = 3, kParitySpace = 4 };
enum LineStopBits : int { kOneStopBit = 0, kOnePointFiveStopBits = 1, kTwoStopBits = 2 };

// Parity letters by parity code.
inline constexpr char kParityLetters[] = "NOEMS";

struct LineSettings {
  int BaudRate = 38400;
  int ByteSize = 8;   // data bits, 5 to 8
  int Parity = kParityNone;
  int StopBits = kOneStopBit;
};

// The letter of a parity code, '?' for a code outside the table.
char ParityLetter(int parity);

// Parses a mode text such as "9600,E,7,1" or "38400,n,8,1.5". On any fault the settings
// are left as they were and false is returned.
bool BuildLineSettings(std::string_view mode, LineSettings& settings);

// The mode text of settings: "%d,%c,%d,%d" with 2 stop bits for any setting but one.
std::string FormatLineSettings(const LineSettings& settings);
