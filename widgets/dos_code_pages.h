// The two DOS code pages of the controller's texts, as IBM and Microsoft publish them. ICU's
// tables of these pages part from the published ones: they swap the control bytes 0x1A,
// 0x1C and 0x7F, and 852 lacks 0xAA ("¬"). The controller's bytes keep their values.
#pragma once

#include <array>

// Bytes 0x80 to 0xFF of a page, in order; bytes 0x00 to 0x7F are themselves.
using DosUpperHalf = std::array<char16_t, 128>;

extern const DosUpperHalf kCodePage852UpperHalf;
extern const DosUpperHalf kCodePage866UpperHalf;
