#include "widgets/recent_windows.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Enough to step back past the dialogs a command opens one over another.
constexpr std::size_t kKeptWindows = 8;

class ActiveWindowHistory : public QObject {
 public:
  explicit ActiveWindowHistory(QApplication* app) : QObject(app) {
    connect(app, &QGuiApplication::focusWindowChanged, this, [this] { Note(QApplication::activeWindow()); });
    Note(QApplication::activeWindow());
  }

  QWidget* LastShown() const {
    for (const QPointer<QWidget>& w : windows_)
      if (w && w->isVisible()) return w;
    return nullptr;
  }

 private:
  // Most recent first; deleted windows drop out as others come.
  void Note(QWidget* window) {
    if (!window) return;
    std::erase_if(windows_, [window](const QPointer<QWidget>& w) { return !w || w == window; });
    windows_.insert(windows_.begin(), window);
    if (windows_.size() > kKeptWindows) windows_.resize(kKeptWindows);
  }

  std::vector<QPointer<QWidget>> windows_;
};

// Owned by the application object, so it goes with it.
QPointer<ActiveWindowHistory> g_history;

}  // namespace

void FollowActiveWindows() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!g_history && app) g_history = new ActiveWindowHistory(app);
}

QWidget* ActiveOrLastWindow() {
  // An activation that arrives late may name a window already hidden.
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
  return g_history ? g_history->LastShown() : nullptr;
}
