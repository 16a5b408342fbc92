#include "widgets/progress_wnd.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "widgets/main_window.h"
#include "widgets/progress_ctrl.h"

namespace {

bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Installed on the application while a modal PeekAndPump runs: input aimed at other
// windows is swallowed. A close from the window system is let through: each window
// answers it by its own rule (a busy document's frame refuses with a word, the terminal
// stops its run and then closes), so that no close is dropped without one. An event of
// the pass may open a modal box (that refusal, a message of a document handed over by a
// second start): the box and the windows it owns take their input, or nothing could ever
// answer the box and the operation would stay paused under it. A modal window that was
// already open when the pass began gets no input from it, as any other window.
class ProgressInputFilter : public QObject {
 public:
  explicit ProgressInputFilter(CProgressWnd* wnd) : wnd_(wnd) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isModal() && w->isVisible()) open_before_.push_back(w);
  }

  bool eventFilter(QObject* target, QEvent* event) override {
    return IsUserInput(event->type()) && !wnd_->Owns(target) && !InBoxOpenedMeanwhile(target);
  }

 private:
  // Whether `target` is in a modal window shown since the pass began, or in a window
  // whose chain of parents leads to one.
  bool InBoxOpenedMeanwhile(QObject* target) const {
    for (QWidget* window = WindowOf(target); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
      if (window->isModal() && window->isVisible() &&
          std::find(open_before_.begin(), open_before_.end(), window) == open_before_.end())
        return true;
    }
    return false;
  }

  // The top-level widget of a widget, or of the window system's window that shows it.
  static QWidget* WindowOf(QObject* target) {
    if (target->isWidgetType()) return static_cast<QWidget*>(target)->window();
    if (auto* handle = qobject_cast<QWindow*>(target)) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == handle) return w;
    }
    return nullptr;
  }

  CProgressWnd* wnd_;
  std::vector<QPointer<QWidget>> open_before_;
};

namespace {

// The running commands, outermost first. Each lives on the stack of the command it
// stands for, and one started from another's wait ends before it, so the last one is the
// innermost.
std::vector<RunningCommand*>& LiveCommands() {
  static std::vector<RunningCommand*> commands;
  return commands;
}

}  // namespace

// Installed on the application while any command is running: a command also waits for
// replies and transfers between its pumps, and those waits run the event loop too, so an
// Escape typed then must count as well. Each Escape goes to one command at most (see
// EscapeTaker), however many are under way.
class ProgressEscapeFilter : public QObject {
 public:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !target->isWidgetType()) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    if (RunningCommand* taker = RunningCommand::EscapeTaker(static_cast<QWidget*>(target))) taker->OnEscape();
    return false;
  }
};

namespace {

std::unique_ptr<ProgressEscapeFilter>& SharedEscapeFilter() {
  static std::unique_ptr<ProgressEscapeFilter> filter;
  return filter;
}

}  // namespace

void RunningCommand::Register() {
  if (registered_) return;
  if (LiveCommands().empty()) {
    SharedEscapeFilter() = std::make_unique<ProgressEscapeFilter>();
    qApp->installEventFilter(SharedEscapeFilter().get());
  }
  LiveCommands().push_back(this);
  registered_ = true;
}

void RunningCommand::Unregister() {
  if (!registered_) return;
  registered_ = false;
  auto& live = LiveCommands();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (live.empty() && SharedEscapeFilter()) {
    qApp->removeEventFilter(SharedEscapeFilter().get());
    SharedEscapeFilter().reset();
  }
}

void RunningCommand::StopAll() {
  const std::vector<RunningCommand*> live = LiveCommands();
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    // One stopped may have taken another with it.
    const std::vector<RunningCommand*>& now = LiveCommands();
    if (std::find(now.begin(), now.end(), *it) != now.end() && !(*it)->HasEnded()) (*it)->OnEscape();
  }
}

RunningCommand* RunningCommand::EscapeTaker(QWidget* target) {
  const std::vector<RunningCommand*>& live = LiveCommands();
  QWidget* window = target->window();
  // Typed into a command's own window: that command alone (a finished progress window
  // only closes), though another runs inside its wait.
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if ((*it)->IsOwnWindow(window)) return (*it)->TakesOwnEscape() ? *it : nullptr;
  // A dialog (a question or the access code an operation asks, a transfer's own progress
  // dialog, whose Escape is its Cancel), a window a progress window owns, any other modal
  // box and an open menu or list keep their own Escape.
  if (qobject_cast<QDialog*>(window)) return nullptr;
  for (QWidget* owner = window->parentWidget(); owner; owner = owner->window()->parentWidget())
    if (qobject_cast<CProgressWnd*>(owner->window())) return nullptr;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return nullptr;
  // Typed into any other window: the innermost running command, unless it pumps modally
  // (only its own window's Escape counts then); never one paused under it. A command that
  // has ended, though its window is still open, runs no more.
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (!(*it)->HasEnded()) return (*it)->TakesOtherEscape() ? *it : nullptr;
  return nullptr;
}

EscapeStop::EscapeStop(QWidget* window, std::function<void()> stop)
    : EscapeStop([own = QPointer<QWidget>(window ? window->window() : nullptr)](
                     const QWidget* w) { return own && w == own; },
                 std::move(stop)) {}

EscapeStop::EscapeStop(std::function<bool(const QWidget*)> isOwnWindow, std::function<void()> stop)
    : is_own_window_(std::move(isOwnWindow)), stop_(std::move(stop)) {
  Register();
}

bool CProgressWnd::IsOwnWindow(const QWidget* window) const {
  return window == this || (escape_window_ && window == escape_window_);
}

void CProgressWnd::OnCancel() {
  if (Cancelled) return;
  Cancelled = true;
  if (finished_) Go();
}

void CProgressWnd::Go() {
  // Once whatever the click or key is part of has been handled: `closed` may destroy it.
  hide();
  QMetaObject::invokeMethod(
      qApp, [closed = std::move(closed_)] { if (closed) closed(); }, Qt::QueuedConnection);
}

void CProgressWnd::SetEscapeWindow(QWidget* window) { escape_window_ = window ? window->window() : nullptr; }

namespace {

// The window a progress window belongs to: its parent's, else the main window.
QWidget* OwnerWindow(QWidget* parent) { return parent ? parent->window() : MainWindowWidget(); }

}  // namespace

CProgressWnd::CProgressWnd(QWidget* parent, const QString& title, bool smooth)
    : QWidget(OwnerWindow(parent),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      title_(title) {
  // Owned by its frame, so that the window system keeps it above that frame (transient
  // for it), also while it does not pump modally. X11 hears of the owner only for a
  // dialog's kind of window: a plain top-level window with a parent stays unowned there. The object lives on its caller's stack
  // or in a finished command's keeping: a frame that goes first lets go of it, so that
  // the frame never deletes it.
  QWidget* owner = parentWidget();
  if (owner) connect(owner, &QObject::destroyed, this, [this] { setParent(nullptr, windowFlags()); });
  setAttribute(Qt::WA_ShowWithoutActivating);
  setCursor(Qt::BusyCursor);
  setWindowTitle(title_);
  setFont(QApplication::font("QMessageBox"));
  resize(390, 130);

  text_ = new QLabel(this);
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(false);
  bar_ = new CProgressCtrl(this, smooth);
  bar_->setRange(lower_, upper_);
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setFocusPolicy(Qt::StrongFocus);
  connect(cancel_, &QPushButton::clicked, this, &CProgressWnd::OnCancel);

  SetWindowSize(text_lines_, 390);
  // Centre on the owner, or on the screen without one.
  QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                                           : (screen() ? screen()->availableGeometry() : QRect());
  if (area.isValid()) move(area.center() - rect().center());
  Show();
  Register();
}

bool CProgressWnd::Owns(QObject* target) const {
  if (target == this) return true;
  if (target->isWidgetType()) {
    auto* w = static_cast<QWidget*>(target);
    return isAncestorOf(w);
  }
  if (auto* window = qobject_cast<QWindow*>(target)) return window == windowHandle();
  return false;
}

void CProgressWnd::SetWindowSize(int lines, int width) {
  text_lines_ = lines;
  QFontMetrics fm(font());
  const int edge_x = 2, edge_y = 2;  // the sunken edge of the classic look
  QRect text_rect(10, 10, width - 30, 110);
  int text_height = fm.lineSpacing() * lines;
  text_rect.setHeight(text_height);
  text_rect.setWidth(width);
  QSize cancel_text = fm.size(Qt::TextSingleLine, QStringLiteral(" Cancel "));
  int button_w = std::max(cancel_text.width() + 4 * edge_x, cancel_->sizeHint().width());
  int button_h = std::max(cancel_text.height() + 3 * edge_y, cancel_->sizeHint().height());
  QRect button(text_rect.right() - button_w + 1, text_rect.bottom() + 1 + 10, button_w, button_h);
  QRect bar(text_rect.left(), button.top() + edge_y, button.left() - 10 - text_rect.left(), button_h - 2 * edge_y);
  setFixedSize(text_rect.width() + 20, text_height + button_h + 30);
  bar_->setGeometry(bar);
  bar_->hide();
  cancel_->setGeometry(button);
  text_->setGeometry(text_rect);
}

void CProgressWnd::SetRange(int lower, int upper, int step) {
  bar_->setRange(lower, upper);
  lower_ = lower;
  upper_ = upper;
  step_ = step;
  bar_->setVisible(lower != upper);
}

int CProgressWnd::SetPos(int position) {
  position_ = position;
  int percentage = 0;
  if (upper_ > lower_) {
    // Unsigned, and the lower bound is not subtracted: every range starts at 0.
    percentage = static_cast<int>(static_cast<uint32_t>(position) * 100u / static_cast<uint32_t>(upper_ - lower_));
  }
  if (percentage != percentage_) {
    percentage_ = percentage;
    setWindowTitle(title_ + QStringLiteral(" [") + QString::number(percentage) + QStringLiteral("%]"));
  }
  int previous = bar_->value();
  bar_->setValue(position);
  return previous;
}

int CProgressWnd::StepIt() { return SetPos(position_ + step_); }

void CProgressWnd::SetText(const std::string& text) {
  SetText(QString::fromLatin1(text.data(), static_cast<qsizetype>(std::min<std::size_t>(text.size(), 511))));
}

void CProgressWnd::SetText(const QString& text) { text_->setText(text.left(511)); }

void CProgressWnd::PeekAndPump(bool cancel_on_escape, bool modal) {
  if (Cancelled) return;
  escape_cancels_ = cancel_on_escape;
  modal_ = modal;
  ProgressInputFilter filter(this);
  if (modal) qApp->installEventFilter(&filter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (modal) qApp->removeEventFilter(&filter);
  pace_.Mark();
  if (modal && !cancel_->hasFocus()) {
    activateWindow();
    cancel_->setFocus(Qt::OtherFocusReason);
  }
}

bool CProgressWnd::StepAndPump() {
  if (position_ + step_ < upper_ && !pace_.Due()) {
    position_ += step_;
    return !Cancelled;
  }
  StepIt();
  PeekAndPump();
  return !Cancelled;
}

void CProgressWnd::LeaveOpen(std::function<void()> closed) {
  escape_cancels_ = true;
  modal_ = false;
  finished_ = true;
  closed_ = std::move(closed);
  if (Cancelled) Go();  // closed while it finished: it goes at once
}

void CProgressWnd::Show() {
  if (isVisible()) return;
  show();
  update();
}

void CProgressWnd::closeEvent(QCloseEvent* event) {
  // The window lives as long as the object. It asks for no close box, but a window
  // manager may draw one all the same: that stops the operation, or closes a window left
  // open, as Cancel and Close do.
  event->ignore();
  OnCancel();
}
