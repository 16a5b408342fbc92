// The modeless text search dialog. It tells its owner what to do by posting a find
// event: 1 when constructed, 2 Find from the start, 3 Find Next, 4 Find from the cursor.
// The owner reads the dialog's fields and calls Matches.
#pragma once

#include <functional>
#include <string>

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QString>

class CSearchBox;
class QCheckBox;
class QPushButton;
class QRadioButton;

inline constexpr int WM_FIND_DIALOG = 0x742;
inline constexpr QEvent::Type kFindDialogEvent = static_cast<QEvent::Type>(QEvent::User + 0x342);

class CFindDialog;

class FindDialogEvent : public QEvent {
 public:
  FindDialogEvent(int code, CFindDialog* dialog) : QEvent(kFindDialogEvent), code(code), dialog(dialog) {}
  int code;
  QPointer<CFindDialog> dialog;
};

class CFindDialog : public QDialog {
  Q_OBJECT
 public:
  enum Code { kCreated = 1, kFindFromStart = 2, kFindNext = 3, kFindFromCursor = 4 };

  // Posts code 1 to `owner`, which is also the dialog's parent window when a widget.
  explicit CFindDialog(QObject* owner);

  // Whether `text` contains the text to find (in upper case both, when ignoring case).
  bool Matches(const std::string& text) const;
  // The same in Unicode, for owners whose texts are in another code page than Latin-1.
  bool MatchesUnicode(const QString& text) const;
  // Whether the text to find is `text` itself, compared as Matches compares.
  bool IsText(const QString& text) const;

  QObject* m_pOwner;
  std::string m_strText;
  std::string m_strUpperText;
  QString m_strFindText;  // as typed, composed (NFC)
  bool m_bIgnoreCase = false;
  bool m_bFromCursor = false;
  int m_nLastCode = kCreated;
  int m_nDirection = 0;  // 0 forward, 1 backward

  CSearchBox* SearchBox() const { return search_box_; }
  QPushButton* FindButton() const { return find_; }
  QPushButton* FindNextButton() const { return find_next_; }
  QCheckBox* IgnoreCaseCheck() const { return ignore_case_; }
  QCheckBox* FromCursorCheck() const { return from_cursor_; }
  QRadioButton* BackwardRadio() const { return backward_; }

 public slots:
  void OnFind();
  void OnFindNext();
  void OnEditChangeText();

 private:
  void TakeValues();
  void Post(int code);

  CSearchBox* search_box_;
  QCheckBox* ignore_case_;
  QCheckBox* from_cursor_;
  QRadioButton* forward_;
  QRadioButton* backward_;
  QPushButton* find_;
  QPushButton* find_next_;
};

// An owner's Find command: makes the owner's dialog the first time (`setup` then runs on
// it before it shows), shows it and brings it to the front.
void ShowFindDialog(QPointer<CFindDialog>& dialog, QObject* owner,
                    const std::function<void(CFindDialog&)>& setup = {});

// For an owner's event(): a find event goes to `handle` with its code and dialog. Says
// whether the event was one.
bool DispatchFindDialogEvent(QEvent* event, const std::function<void(int code, CFindDialog* dialog)>& handle);
