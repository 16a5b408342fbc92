// The General Options dialog. The object lives for the whole session and holds the
// options that the views and printing read; OK writes all of them to the settings,
// Cancel leaves both the object and the settings as they were.
#pragma once

#include <QDialog>

#include "foundation/app_options.h"

class Profile;
class QCheckBox;
class QComboBox;
class QSpinBox;

class CAppOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpId = 1140;

  // Reads the 14 settings with their defaults.
  explicit CAppOptionsDlg(Profile& profile, QWidget* parent = nullptr);

  AppOptions m_options;

  // Makes the controls on first use and moves the options into them; run before each showing.
  void OnInitDialog();
  int exec() override;

  // Controls, by their ids, for tests and the help.
  QCheckBox* Check(int id) const;
  QComboBox* Combo(int id) const;
  QSpinBox* CutoffEdit() const { return cutoff_; }

 public slots:
  void accept() override;  // OnOK

 private:
  void BuildControls();

  Profile& profile_;
  QCheckBox* check101_ = nullptr;
  QCheckBox* check106_ = nullptr;
  QCheckBox* check102_ = nullptr;
  QCheckBox* check107_ = nullptr;
  QComboBox* combo108_ = nullptr;
  QComboBox* combo1030_ = nullptr;
  QComboBox* combo1037_ = nullptr;
  QComboBox* combo1038_ = nullptr;
  QComboBox* combo1039_ = nullptr;
  QCheckBox* check1025_ = nullptr;
  QCheckBox* check1033_ = nullptr;
  QCheckBox* check1034_ = nullptr;
  QSpinBox* cutoff_ = nullptr;
};
