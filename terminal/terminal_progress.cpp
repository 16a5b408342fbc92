#include "terminal/terminal_progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"

// Watches every key press of the application while the window lives.
class TerminalProgressSink::EscapeWatch : public QObject {
 public:
  EscapeWatch(CProgressWnd& wnd, QWidget* frame) : wnd_(wnd), frame_(frame) { qApp->installEventFilter(this); }
  ~EscapeWatch() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
        !target->isWidgetType())
      return false;
    QWidget* window = static_cast<QWidget*>(target)->window();
    if (window == &wnd_ || (frame_ && window == frame_)) wnd_.Cancelled = true;
    return false;
  }

 private:
  CProgressWnd& wnd_;
  QPointer<QWidget> frame_;
};

TerminalProgressSink::TerminalProgressSink(QWidget* owner, const std::string& title, bool smooth)
    : ProgressWndSink(owner, title, std::string(), smooth),
      watch_(std::make_unique<EscapeWatch>(Window(), owner ? owner->window() : nullptr)) {}

TerminalProgressSink::~TerminalProgressSink() = default;

void TerminalProgressSink::SetText(const std::string& text) {
  Flush();
  Window().SetText(CharSetToUnicode(TextCodeCharSet(), text));
}
