// "Translation Options": the translation's name and its character set. The list offers
// the default set and Cyrillic (866); a document of another set shows no selection and
// keeps its set unless one is chosen.
#pragma once

#include <string>

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

class CTransOptions : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpId = 220;

  explicit CTransOptions(QWidget* parent = nullptr);

  std::string m_strName;  // edit 101, in the code page of m_nCharSet
  int m_nCharSet = -1;    // list 102: the selected index, -1 for none

  int exec() override;
  void accept() override;

  QLineEdit* NameEdit() const { return name_; }
  QComboBox* CharSetList() const { return char_set_; }

 private:
  QLineEdit* name_;
  QComboBox* char_set_;
  int name_char_set_ = 0;
  QString shown_name_;
};
