// "Edit Equation Line": the target of one equation line (type and number), its disable
// flag and its expression, typed or built with a keypad of tokens and the data item
// picker. The line is checked whenever a field is left, and only a valid line closes the
// dialog with OK; the caller then takes the line's fields and the result text. The
// expression (a comment's text) is single bytes in the code page the general options
// choose: a letter the page lacks is refused by name, and text left as it was shown keeps
// its bytes, all of them even when a file held more than a line may be given; an edited
// text longer than that is refused.
#pragma once

#include <string>

#include "equation/equation.h"
#include "widgets/char_set_line_text.h"
#include "widgets/exchange_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CEquationDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 182;
  static constexpr int kHelpId = 410;
  static constexpr int kMaxExpression = 255;

  explicit CEquationDlg(QWidget* parent = nullptr);

  // The caller's copy of the line (not owned), or null for a line of the dialog's own.
  CEquation* m_pLine = nullptr;
  std::string m_strExpression;
  std::string m_strResult;
  // The set the line belongs to, for its temporaries.
  EquationLineFinder m_find;

  void OnInitDialog() override;
  // Members to controls, or (save) controls to the line with the check: an invalid line
  // shows its error, keeps the focus in the expression and returns false.
  bool DoDataExchange(bool save) override;
  // The line check on m_pLine and m_strExpression: sets the result, takes the expression
  // as the parser reads it back when valid.
  bool ValidateEquationLine();
  // Operators spaced for the parser, trailing blanks removed.
  void NormaliseExpression();

  void OnSelEndOkTargetType(int index);
  void OnKillFocusNumber();
  void OnKillFocusExpression();
  void OnKeypad(const QString& text);
  void OnRegister();

  QComboBox* m_cbTarget;
  QLineEdit* NumberBox() const { return number_; }
  QLineEdit* ExpressionBox() const { return expression_; }
  QLabel* ResultText() const { return result_; }
  QCheckBox* DisableBox() const { return disable_; }
  QPushButton* KeypadButton(int id) const;
  QPushButton* RegisterButton() const { return register_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int NumberFromBox() const;
  // m_strExpression := the expression edit's bytes. When the page cannot hold a letter of
  // it, m_strExpression stays and the result text names the letter instead; false. With
  // `tell` (OK), a message box says it too and the edit takes the focus.
  bool TakeExpression(bool tell);
  void ShowExpression();
  void ShowResult();
  void ShowRefusal(const QString& refused);

  CEquation own_line_;
  QLineEdit* number_;
  QLineEdit* expression_;
  CharSetLineText expression_chars_{nullptr};
  int char_set_;
  QLabel* result_;
  QCheckBox* disable_;
  QPushButton* register_;
  bool given_line_ = false;
};

// The refusal of an edited expression, or the text of a comment line, longer than a line
// holds.
std::string ExpressionTooLongMessage(std::size_t length, bool comment);
