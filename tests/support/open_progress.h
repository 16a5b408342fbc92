// The progress window a running command shows, for tests that type into it or click it.
#pragma once

#include <QApplication>

#include "widgets/progress_wnd.h"

// The visible progress window; null when none shows.
inline CProgressWnd* OpenProgress() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<CProgressWnd*>(w); p && p->isVisible()) return p;
  return nullptr;
}
