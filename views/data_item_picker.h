// "Select Data Item": the modal picker with which the report, display and equation
// editors choose one controller data item, its instance offset and, when the caller
// allows several load arms, the arm. The tree can be searched with the find dialog.
//
// Use: construct with the current item (or null), set m_nOffset, m_nArmCount and
// m_bNumericOnly as needed, exec(); on Accepted read m_pSelected (null when a directory
// or nothing was chosen: keep the old item then) and m_nOffset, and make the id with
// PickedDataItemId (views/data_item_tree.h).
#pragma once

#include <QPointer>

#include "dictionary/data_item.h"
#include "widgets/exchange_dialog.h"

class CFindDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CRegisterBrowseDlg : public CExchangeDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 176;

  explicit CRegisterBrowseDlg(const DataItemDef* current, QWidget* parent = nullptr);
  ~CRegisterBrowseDlg() override;

  // Fills the tree and the fields; exec() runs it first.
  void OnInitDialog() override;
  // Fields to controls (save false) or back with the range checks (save true); a failed
  // check shows its message, focuses the field and returns false.
  bool DoDataExchange(bool save) override;

  void OnSelChangedItemTree(QTreeWidgetItem* item);
  void OnEditFind();
  // Returns 1 when the search found an item, else 0.
  int OnFindDialogMessage(int code, CFindDialog* dialog);

  const DataItemDef* m_pCurrent;
  const DataItemDef* m_pSelected = nullptr;
  int m_nOffset = 0;
  int m_nArm = 1;
  int m_nArmCount = 1;
  bool m_bNumericOnly = false;

  QTreeWidget* Tree() const { return tree_; }
  CFindDialog* FindDialog() const;

 protected:
  bool event(QEvent* e) override;

 private:
  static const DataItemDef* ItemDef(const QTreeWidgetItem* item);

  QTreeWidget* tree_;       // 104
  QLabel* offset_label_;    // 103
  QLineEdit* offset_edit_;  // 102
  QLabel* arm_label_;       // 105
  QLineEdit* arm_edit_;     // 101
  QPushButton* search_;     // 57636
  QPointer<CFindDialog> find_dialog_;
  QTreeWidgetItem* last_hit_ = nullptr;
  bool initialised_ = false;
};

// The name the designers know it by.
using CDataItemPicker = CRegisterBrowseDlg;
