// Work that waits for a window to be on the screen: `then` runs once, from the event loop,
// right after the window has painted for the first time, or after `fallback` when it is
// not painted by then (a window started minimised). Nothing runs once the window is gone.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace first_paint_detail {

class Watcher : public QObject {
 public:
  Watcher(QWidget* window, std::function<void()> then, std::chrono::milliseconds fallback)
      : QObject(window), then_(std::move(then)) {
    window->installEventFilter(this);
    QTimer::singleShot(fallback, this, [this] { Fire(); });
  }

  bool eventFilter(QObject*, QEvent* event) override {
    // The paint is done by the time the queued call runs.
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { Fire(); });
    return false;
  }

 private:
  void Fire() {
    if (!then_) return;
    auto then = std::move(then_);
    then_ = nullptr;
    parent()->removeEventFilter(this);
    deleteLater();
    then();
  }

  std::function<void()> then_;
};

}  // namespace first_paint_detail

inline void AfterFirstPaint(QWidget* window, std::function<void()> then,
                            std::chrono::milliseconds fallback = std::chrono::milliseconds(1000)) {
  new first_paint_detail::Watcher(window, std::move(then), fallback);
}

// For the start-up test and benchmark: when TOLVANE_QUIT_AFTER_SHOW is set, says "painted"
// on the standard output once `window` has painted, and quits.
inline void QuitAfterFirstPaintWhenAsked(QWidget* window) {
  if (!qEnvironmentVariableIsSet("TOLVANE_QUIT_AFTER_SHOW")) return;
  AfterFirstPaint(window, [] {
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    QCoreApplication::quit();
  });
}
