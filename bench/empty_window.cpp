// The first yardstick of the start-up benchmark: a Qt program that shows one empty window
// and, like the program, says "painted" and quits once that window has painted when
// TOLVANE_QUIT_AFTER_SHOW is set.
#include <QApplication>
#include <QMainWindow>

#include "widgets/first_paint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(800, 560);
  window.show();
  QuitAfterFirstPaintWhenAsked(&window);
  return app.exec();
}
