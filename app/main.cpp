#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "widgets/app_style.h"
#include "widgets/first_paint.h"
#include "widgets/main_window.h"
#include "widgets/message_box_service.h"
#include "app/tolvane_app.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setStyle(new CAppStyle);
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  // Closing frames is the application object's business, not Qt's.
  QApplication::setQuitOnLastWindowClosed(false);
  MessageBoxService messages;
  SetMessageService(&messages);

  CTolvaneApp app;
  QObject::connect(&app, &CTolvaneApp::exitRequested, &qt, &QApplication::exit, Qt::QueuedConnection);
  QStringList args = QApplication::arguments();
  args.removeFirst();
  int code = 0;
  if (app.InitInstance(args)) {
    // Used by the start-up test and benchmark: once the first frame has painted, say so on
    // the standard output and quit (after the new document's check, which starts then).
    QuitAfterFirstPaintWhenAsked(MainWindowWidget());
    // Used to make the README's picture: the first frame, grabbed to a PNG file.
    QString shot = qEnvironmentVariable("TOLVANE_SCREENSHOT");
    if (!shot.isEmpty()) {
      QTimer::singleShot(100, &qt, [shot] {
        if (QWidget* w = MainWindowWidget()) w->grab().save(shot, "PNG");
        QApplication::quit();
      });
    }
    code = QApplication::exec();
  }
  int exit_code = app.ExitInstance();
  SetMessageService(nullptr);
  return code != 0 ? code : exit_code;
}
