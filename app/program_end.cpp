#include "app/program_end.h"

#include <QCoreApplication>

#include "terminal/shell_groups.h"
#include "widgets/progress_wnd.h"

namespace {

int g_status = 0;

}  // namespace

void EndProgramForSignal(int signal) {
  if (g_status == 0) g_status = 128 + signal;
  // First, so that a box a stopped command still shows returns at once.
  QCoreApplication::exit(g_status);
  EndShellGroups();
  RunningCommand::StopAll();
}

int EndingStatus() { return g_status; }
