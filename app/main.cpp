#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "widgets/app_style.h"
#include "widgets/first_paint.h"
#include "widgets/main_window.h"
#include "widgets/message_box_service.h"
#include "platform/ending_signals.h"
#include "app/program_end.h"
#include "app/tolvane_app.h"

namespace {

constexpr char kUsage[] =
    "Usage: tolvane [FILE]\n"
    "       tolvane /p FILE\n"
    "       tolvane /pt FILE PRINTER DRIVER PORT\n"
    "Opens FILE (a configuration \".cr\", report \".RPT\", display \".DPT\", equation set\n"
    "\".EQT\", translation \".LGT\" or driver database \".DDT\" file), or a new configuration\n"
    "document without one; /p prints FILE and /pt prints it on PRINTER. When the program\n"
    "already runs, it takes the request and this start ends.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the program's version and end\n";

// --help and --version are answered before Qt starts, so they need no display.
bool AnsweredWithoutDisplay(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (arg == "--version") {
      std::fputs("Tolvane " TOLVANE_VERSION "\n", stdout);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AnsweredWithoutDisplay(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
  QApplication qt(argc, argv);
  QApplication::setStyle(new CAppStyle);
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  // Closing frames is the application object's business, not Qt's.
  QApplication::setQuitOnLastWindowClosed(false);
  MessageBoxService messages;
  SetMessageService(&messages);
  EndingSignals ending(EndProgramForSignal);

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
        // exit(), not quit(): quit() first asks every window to close, and a document
        // still checking its link refuses, so the program would stay.
        QApplication::exit(0);
      });
    }
    // A signal handled while the program started had no loop to end yet.
    if (EndingStatus() == 0) code = QApplication::exec();
  }
  int exit_code = app.ExitInstance();
  SetMessageService(nullptr);
  // An end that a signal asked for says so, whatever the loop was told after it.
  if (EndingStatus() != 0) return EndingStatus();
  return code != 0 ? code : exit_code;
}
