// A program that ends as Tolvane does while a macro's SHELL command runs, for the tests of
// what it leaves behind. It runs its one argument as a SHELL line, running the event loop
// between the passes of the wait as the terminal does, and ends by the program's own rules
// when a signal asks it to. SIGUSR1 makes it call exit(1) from the event loop, as Qt does
// when the program loses its X display.
// Exit status: 0 when the command ended by itself, 2 when it was stopped or never started,
// 128 plus the signal's number when a signal ended the program.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QTimer>

#include "app/program_end.h"
#include "platform/ending_signals.h"
#include "terminal/shell_command.h"

namespace {

volatile sig_atomic_t g_displayLost = 0;

void OnDisplayLost(int) { g_displayLost = 1; }

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) return 64;
  const std::string command = argv[1];
  QApplication qt(argc, argv);
  EndingSignals ending(EndProgramForSignal);
  signal(SIGUSR1, OnDisplayLost);
  QTimer displayCheck;
  QObject::connect(&displayCheck, &QTimer::timeout, [] {
    if (g_displayLost) std::exit(1);
  });
  displayCheck.start(5);
  QTimer::singleShot(0, &qt, [&command] {
    const ShellEnd end = RunShellCommand(
        command,
        [] {
          QCoreApplication::processEvents(QEventLoop::AllEvents);
          return false;
        },
        std::chrono::milliseconds(20));
    QCoreApplication::exit(end == ShellEnd::Ended ? 0 : 2);
  });
  const int code = QApplication::exec();
  return EndingStatus() != 0 ? EndingStatus() : code;
}
