// Entry point of the offscreen GUI test programs: one QApplication for all tests, with a
// home and settings folder of its own so that no dialog or setting reaches the user's.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
  TempDir home;
  qputenv("HOME", home.path().c_str());
  qputenv("XDG_CONFIG_HOME", home.File("config").c_str());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int code = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    code = RUN_ALL_TESTS();
  }
  return code;
}
