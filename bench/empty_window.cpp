// The yardstick of the start-up benchmark: a Qt program that shows one empty window and,
// like the program, quits once it is up when TOLVANE_QUIT_AFTER_SHOW is set.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(800, 560);
  window.show();
  if (qEnvironmentVariableIsSet("TOLVANE_QUIT_AFTER_SHOW")) QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
