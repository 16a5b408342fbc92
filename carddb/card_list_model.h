// The card list's rows over a card database: one row per record in the database's order
// and the new-card row after them. Texts are made when a row is drawn, so a refill costs
// nothing per card. The cards' texts show in the code page of the general options, read
// at each refill.
#pragma once

#include <memory>

#include <QAbstractTableModel>

class CardDatabase;
class CharSetConverter;

class CardListModel : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 6;

  explicit CardListModel(QObject* parent = nullptr);
  ~CardListModel() override;

  // Shows `db` (may be null: only the new-card row) from now on.
  void SetDatabase(const CardDatabase* db);
  // The records changed: every row is read anew.
  void Refill();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The text of a cell: ID, HID card number, PIN, fields 1 to 3; empty on the new-card row.
  QString CellText(int row, int column) const;

 private:
  void ReadCharSet();

  const CardDatabase* db_ = nullptr;
  int char_set_ = -1;
  std::unique_ptr<CharSetConverter> shown_;
};
