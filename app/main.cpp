#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "app/message_box_service.h"
#include "dictionary/literals.h"

int main(int argc, char* argv[]) {
  // The text table is checked before any window exists; a bad one ends the program.
  if (!InitLiterals()) return 3;

  QApplication app(argc, argv);
  MessageBoxService messages;
  SetMessageService(&messages);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tolvane"));
  window.resize(800, 600);
  window.show();
  // Used by the start-up test and the start-up benchmark: quit once the window is up.
  if (qEnvironmentVariableIsSet("TOLVANE_QUIT_AFTER_SHOW")) QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
