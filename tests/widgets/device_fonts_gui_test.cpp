// The controller's font files are optional: absent or unreadable, their faces fall back
// to the system's fixed font.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "widgets/device_fonts.h"
#include "foundation/file_io.h"
#include "support/temp_dir.h"

TEST(DeviceFonts, MissingOrBrokenFilesFallBackToTheFixedFont) {
  TempDir dir;
  DeviceFonts fonts;
  EXPECT_EQ(fonts.Add(QString::fromStdString(dir.path())), 0);
  const uint8_t junk[] = {'M', 'Z', 0, 0, 1, 2, 3};
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir.File("KTVFONT.FON"), junk, &error));
  EXPECT_EQ(fonts.Add(QString::fromStdString(dir.path())), 0);

  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  QFont font = DeviceFont(QStringLiteral("KTV Bold"), 12);
  EXPECT_EQ(font.family(), fixed.family());
  EXPECT_EQ(font.pointSize(), 12);
}
