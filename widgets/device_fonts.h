// The controller's display fonts, shipped as two font files beside the program. A file
// that is missing or unreadable is skipped: its faces fall back to the system's fixed
// font and start-up goes on.
#pragma once

#include <vector>

#include <QFont>
#include <QString>

inline constexpr const char* const kDeviceFontFiles[] = {"KTVFONT.FON", "KTV_ALT.FON"};

class DeviceFonts {
 public:
  // Adds the font files found in `folder`; returns how many were added.
  int Add(const QString& folder);
  // Removes what Add added.
  void Remove();
  ~DeviceFonts() { Remove(); }

 private:
  std::vector<int> ids_;
};

// The face of the controller's font for a character set (see widgets/char_set_text.h):
// "KTV Bold" for the default and any unknown set.
const char* DeviceFontFace(int char_set);

// The font of `face`; the system's fixed font when no such face is installed.
QFont DeviceFont(const QString& face, int point_size = 0);
