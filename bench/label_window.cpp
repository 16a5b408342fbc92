// A yardstick between the two of the start-up benchmark: the empty window with one line
// of text in it. The empty window draws no text, so it never sets up the system's fonts
// before its first paint; this one does, as every program that shows a word must.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "widgets/first_paint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(800, 560);
  QLabel label(QStringLiteral("Configuration"), &window);
  label.move(10, 10);
  window.show();
  QuitAfterFirstPaintWhenAsked(&window);
  return app.exec();
}
