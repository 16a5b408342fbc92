#include "terminal/emulator_view.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>

#include "config/tolvane_doc.h"
#include "foundation/commands.h"
#include "foundation/message_service.h"
#include "link/line_hold.h"
#include "terminal/command_templates.h"
#include "terminal/macro_keyword.h"
#include "terminal/terminal_progress.h"
#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "widgets/doc_frame.h"
#include "widgets/progress_wnd.h"

namespace {

// The program's own texts (titles, status lines).
QString Latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The controller's texts: the commands, their replies and the templates are bytes in the
// code page that the general options choose.
QString Shown(std::string_view bytes) { return CharSetToUnicode(TextCodeCharSet(), bytes); }

// A line that names a file as the output shows it: in the code page, with a character
// that the page cannot hold written as its code point ("<U+0159>"). The name itself goes
// to the file system as typed, so nothing is refused.
std::string OutputText(int charSet, const QString& line) {
  CharSetConverter page(charSet);
  const QString composed = line.normalized(QString::NormalizationForm_C);
  if (std::optional<std::string> whole = page.FromUnicode(composed)) return *whole;
  std::string out;
  for (const char32_t c : composed.toUcs4()) {
    const std::optional<std::string> bytes = page.FromUnicode(QString::fromUcs4(&c, 1));
    out += bytes ? *bytes : "<" + CodePointText(c) + ">";
  }
  return out;
}

// A line is upper-cased while it is this short.
constexpr qsizetype kUpperCaseBelow = 8;

// Where the file name of a PLAY or LOG line begins; nothing for any other line. The name
// goes to the file system as typed: the box upper-cases none of it.
std::optional<qsizetype> FileNameStart(const QString& line) {
  const std::string utf8 = line.toStdString();
  const TerminalLine parsed = ClassifyTerminalLine(utf8);
  if (parsed.keyword != MacroKeyword::Play && parsed.keyword != MacroKeyword::Log) return std::nullopt;
  // The keywords are ASCII: the name begins where it does in the bytes.
  return static_cast<qsizetype>(utf8.size() - parsed.argument.size());
}

bool IsLowerAscii(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }

// A short line as the box upper-cases it: its ASCII letters, up to a file name.
QString UpperCommand(QString s) {
  const qsizetype end = FileNameStart(s).value_or(s.size());
  for (qsizetype i = 0; i < end; ++i)
    if (IsLowerAscii(s[i])) s[i] = QChar(s[i].unicode() - 'a' + 'A');
  return s;
}

// Where the line in the box ends after an edit: at a line break that only more breaks
// follow (a pasted line), which finishes it as Enter does; nowhere otherwise. A break with
// more of the line after it is a byte of the command, which is refused by name when the
// line runs, never cut there with the rest dropped.
qsizetype EditedLineEnd(const QString& text) {
  const auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
  const auto first = std::find_if(text.begin(), text.end(), isBreak);
  if (first == text.end() || !std::all_of(first, text.end(), isBreak)) return -1;
  return first - text.begin();
}

// The help topic goes by the first two characters, which the templates have in ASCII.
int HelpIdOf(const QString& text) {
  return CommandHelpId(UnicodeToCharSet(TextCodeCharSet(), text.left(2)).value_or(std::string()));
}

// The command box upper-cases a typed letter while the line is short, as the key comes,
// so that typing stays one undoable edit; a letter of a file name keeps its case.
class CommandEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const QString typed = event->text();
    const qsizetype after = text().size() - selectedText().size() + typed.size();
    if (typed.size() == 1 && IsLowerAscii(typed.at(0)) && after < kUpperCaseBelow && !InFileName(typed)) {
      QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(), event->isAutoRepeat(),
                      static_cast<ushort>(event->count()));
      QLineEdit::keyPressEvent(&upper);
      event->setAccepted(upper.isAccepted());
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  // Whether `typed`, put where the caret is, lands in the file name of a PLAY or LOG line.
  bool InFileName(const QString& typed) const {
    const qsizetype at = hasSelectedText() ? selectionStart() : cursorPosition();
    QString line = text();
    line.replace(at, selectedText().size(), typed);
    const std::optional<qsizetype> start = FileNameStart(line);
    return start && at >= *start;
  }
};

// What the edit commands act on: the focused line or text box.
QLineEdit* FocusedLine() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
QPlainTextEdit* FocusedText() { return qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()); }

}  // namespace

CEmulatorView::CEmulatorView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("terminalView"));
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  command_ = new CommandEdit(this);
  command_->setObjectName(QStringLiteral("command"));
  command_->setFont(fixed);
  output_ = new QPlainTextEdit(this);
  output_->setObjectName(QStringLiteral("output"));
  output_->setFont(fixed);
  output_->setReadOnly(true);
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  output_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  output_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  arm_ = new QComboBox(this);
  arm_->setObjectName(QStringLiteral("arm"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(command_, 0, 0);
  grid->addWidget(arm_, 0, 1);
  grid->addWidget(output_, 1, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(1, 1);
  setTabOrder(command_, arm_);

  // Room for the output lines: a command field of 42 and a reply.
  const QFontMetrics metrics(fixed);
  output_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * 80, metrics.height() * 24);

  connect(command_, &QLineEdit::textEdited, this,
          [this](const QString& text) { OnCommandEditChange(text, EditedLineEnd(text)); });
  // Enter finishes the whole line, a pasted line break in it included.
  connect(command_, &QLineEdit::returnPressed, this, [this] {
    const QString text = command_->text();
    OnCommandEditChange(text, text.size());
  });
}

CEmulatorView::~CEmulatorView() = default;

CDocFrame* CEmulatorView::Frame() const { return qobject_cast<CDocFrame*>(window()); }

DeviceSession* CEmulatorView::Session() { return dynamic_cast<DeviceSession*>(GetDocument()); }

void CEmulatorView::SetHelpId(int id) { SetContextHelpId(this, id); }

void CEmulatorView::OnInitialUpdate() {
  if (CDocFrame* frame = Frame()) {
    const QString title = GetDocument() ? CDocFrame::TitleText(*GetDocument()) : QString();
    frame->SetTitleOverride(QStringLiteral("Terminal Emulator - ") + title);
    frame->resize(frame->sizeHint());
  }
  initialised_ = true;
  arm_->clear();
  arm_->addItem(QStringLiteral("Arm %1").arg(1));
  arm_->setEnabled(false);
  SetHelpId(kTerminalHelpId);
  command_->setFocus();
  OnUpdate(nullptr, 0);
}

void CEmulatorView::OnUpdate(View*, long) {
  if (!initialised_) {
    OnInitialUpdate();
    return;
  }
  // A running macro keeps its next line; only the box is cleared (and the line under
  // way finishes as it began).
  if (!terminal_.InStep()) terminal_.m_strCurrent.clear();
  // A line that waits to run stays in view.
  if (!nextLine_) command_->clear();
  // The general options may have chosen another code page: the output shows in it.
  if (shownCharSet_ != TextCodeCharSet()) OutputReset(terminal_.m_strOutput);
  output_->moveCursor(QTextCursor::End);
  output_->ensureCursorVisible();
  SetHelpId(kTerminalHelpId);
}

void CEmulatorView::SetCommandText(const QString& text, qsizetype caret) {
  command_->setText(text);
  command_->setCursorPosition(static_cast<int>(caret));
}

void CEmulatorView::OnCommandEditChange(const QString& text, qsizetype end) {
  // One line waits at a time; the box takes nothing more until it has run.
  if (nextLine_) return;
  if (end >= 0) {
    const QString line = text.left(end);
    if (line.size() >= 2 && terminal_.CanRunTypedLine()) {
      RunTypedLine(line);
    } else if (line.size() >= 2 && terminal_.TypedLineRunning()) {
      // Typed ahead while the terminal's own command waits: the line is kept whole, apart
      // from what is typed after it.
      nextLine_ = line;
      SetCommandText(line, line.size());
      command_->setReadOnly(true);
    } else {
      // A line under two characters is never sent, and a line waits while a macro or
      // another device command runs; the user is told of the other command, which
      // nothing in this window shows.
      SetCommandText(line, line.size());
      if (line.size() >= 2 && terminal_.LinkHeldElsewhere())
        ShowMessage(Session() ? Session()->LineBusyText() : std::string(kLineBusyMessage));
    }
  } else if (text.size() < kUpperCaseBelow) {
    const QString upper = UpperCommand(text);
    if (upper != text) SetCommandText(upper, upper.size());
    SetHelpId(HelpIdOf(upper));
  } else {
    SetHelpId(HelpIdOf(text));
  }
  SetStatusText("Ready");
}

void CEmulatorView::RunTypedLine(const QString& line) {
  const int charSet = TextCodeCharSet();
  // A file name (PLAY, LOG) is no controller text: it goes to the file system as typed,
  // and the line only shows in the output.
  if (const std::optional<qsizetype> nameStart = FileNameStart(line)) {
    const std::string fileName = QFile::encodeName(line.mid(*nameStart)).toStdString();
    command_->clear();
    terminal_.RunTypedLine(OutputText(charSet, line), fileName);
    emit stepEnded();
    RunNextLine();
    return;
  }
  // The line goes out in the controller's code page; a letter that the page cannot hold
  // stops it, and the line stays in the box to be mended.
  QString refused;
  const std::optional<std::string> bytes = UnicodeToCharSet(charSet, line, &refused);
  if (!bytes) {
    SetCommandText(line, line.size());
    ShowMessage(CharSetRefusalMessage(charSet, refused, "Nothing was sent."), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  command_->clear();
  terminal_.RunTypedLine(*bytes);
  emit stepEnded();
  RunNextLine();
}

void CEmulatorView::RunNextLine() {
  if (!nextLine_) return;
  const QString line = *nextLine_;
  nextLine_.reset();
  command_->setReadOnly(false);
  // After a stop (Escape, the window closing) the line stays in the box, to be sent or
  // changed by the user.
  if (terminal_.LastStepStopped() || !GetDocument()) return;
  OnCommandEditChange(line, line.size());
}

void CEmulatorView::OnInsertCommandTemplate(int id) {
  const CommandTemplate* t = FindCommandTemplate(id);
  if (!t || nextLine_) return;
  SetHelpId(id - 10000);
  const QString text = Shown(t->text);
  const qsizetype end = text.indexOf(QLatin1Char('\r'));
  SetCommandText(text.left(end), text.size());
  command_->setFocus();
  command_->end(false);
  // A template that ends in a carriage return runs at once.
  OnCommandEditChange(text, end);
}

bool CEmulatorView::OnCommand(int id) {
  if (id >= kFirstTemplateId && id <= kLastTemplateId) {
    OnInsertCommandTemplate(id);
    return true;
  }
  QLineEdit* line = FocusedLine();
  QPlainTextEdit* text = FocusedText();
  switch (id) {
    case cmd::kEditCopy:
      if (line) line->copy();
      else if (text) text->copy();
      return true;
    case cmd::kEditCut:
      if (line) line->cut();
      else if (text) text->cut();
      return true;
    case cmd::kEditPaste:
      if (line) line->paste();
      else if (text) text->paste();
      return true;
    case cmd::kEditUndo:
      if (line) line->undo();
      else if (text) text->undo();
      return true;
    default:
      return false;
  }
}

bool CEmulatorView::OnUpdateCommand(CmdUI& ui) {
  if (ui.id >= kFirstTemplateId && ui.id <= kLastTemplateId) {
    ui.Enable(FindCommandTemplate(ui.id) != nullptr);
    return true;
  }
  QLineEdit* line = FocusedLine();
  QPlainTextEdit* text = FocusedText();
  const bool readOnly = line ? line->isReadOnly() : text && text->isReadOnly();
  const bool selection = line ? line->hasSelectedText() : text && text->textCursor().hasSelection();
  switch (ui.id) {
    case cmd::kEditCopy:
      ui.Enable(selection);
      return true;
    case cmd::kEditCut:
      ui.Enable(selection && !readOnly);
      return true;
    case cmd::kEditPaste: {
      const QMimeData* clip = QApplication::clipboard()->mimeData();
      ui.Enable((line || text) && !readOnly && clip && clip->hasText());
      return true;
    }
    case cmd::kEditUndo:
      ui.Enable(line ? line->isUndoAvailable() : text && text->document()->isUndoAvailable());
      return true;
    default:
      return false;
  }
}

void CEmulatorView::OutputAppended(std::string_view line) {
  // The box shows a line end as one break; the model keeps the CR LF.
  std::string_view shown = line;
  if (shown.size() >= 2 && shown.substr(shown.size() - 2) == "\r\n") shown.remove_suffix(2);
  shownCharSet_ = TextCodeCharSet();
  output_->appendPlainText(CharSetToUnicode(shownCharSet_, shown));
  output_->moveCursor(QTextCursor::End);
  output_->ensureCursorVisible();
}

void CEmulatorView::OutputReset(std::string_view text) {
  shownCharSet_ = TextCodeCharSet();
  QString shown = CharSetToUnicode(shownCharSet_, text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
  output_->setPlainText(shown);
  output_->moveCursor(QTextCursor::End);
  output_->ensureCursorVisible();
}

void CEmulatorView::SetStatusText(const std::string& text) {
  if (CDocFrame* frame = Frame()) frame->statusBar()->showMessage(Latin1(text));
}

std::string CEmulatorView::MessageText(std::string_view text) {
  return Shown(text).toStdString();
}

std::string CEmulatorView::AskMacroFileName() {
  const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(),
                                                    QStringLiteral("Macro Files (*.mac *.MAC);;All Files (*)"));
  return name.toLocal8Bit().toStdString();
}

std::unique_ptr<ProgressSink> CEmulatorView::CreateProgress(const std::string& title, bool smooth) {
  return std::make_unique<TerminalProgressSink>(this, title, smooth);
}

void CEmulatorView::PostRunNextCommand(std::chrono::milliseconds delay) {
  QTimer::singleShot(delay, this, [this] {
    if (!GetDocument()) return;  // the frame is going
    terminal_.OnRunNextCommand();
    emit stepEnded();
  });
}

void CEmulatorView::PostClose() {
  if (CDocFrame* frame = Frame()) QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

void CEmulatorView::Beep() { QApplication::beep(); }

std::unique_ptr<EscapeHold> CEmulatorView::StopOnEscape(std::function<void()> stop) {
  // The terminal's frame (its boxes and the frame itself) is the command's own window.
  return std::make_unique<EscapeStop>(this, std::move(stop));
}
