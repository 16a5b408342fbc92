/*
 * Qt table model that makes each cell from the shown CardDatabase only when asked, turning its
 * code page bytes into Unicode through a converter kept for the current character set; SetDatabase
 * and Refill wrap their change in a model reset so views reread every row.
 */
#include "carddb/card_list_model.h"

#include "carddb/card_database.h"
#include "carddb/card_record.h"
#include "carddb/hid_card_data.h"
#include "dictionary/c_locale.h"
#include "views/text_code_chars.h"
#include "widgets/char_set_text.h"

namespace {

constexpr const char* kHeadings[CardListModel::kColumns] = {"ID Number", "HID #", "PIN",
                                                           "Field #1", "Field #2", "Field #3"};

std::string CellOf(const std::string& record, int column) {
  switch (column) {
    case 0: return GetCardField(record, 0);
    // The HID column parses the ID field as HID card data and shows its card number in decimal.
    case 1: return FormatC("%u", static_cast<unsigned>(ParseHidCardData(GetCardField(record, 0)).card_number));
    case 2: return GetCardField(record, 4);
    // Columns 3 to 5 map to fields 1 to 3: column 3 reads field 1.
    default: return GetCardField(record, column - 2);  // fields 1 to 3
  }
}

}  // namespace

CardListModel::CardListModel(QObject* parent) : QAbstractTableModel(parent) { ReadCharSet(); }

CardListModel::~CardListModel() = default;

void CardListModel::ReadCharSet() {
  const int char_set = TextCodeCharSet();
  // The converter is rebuilt only on the first call or when the code page setting differs from the
  // last one read.
  if (shown_ && char_set == char_set_) return;
  char_set_ = char_set;
  shown_ = std::make_unique<CharSetConverter>(char_set);
}

void CardListModel::SetDatabase(const CardDatabase* db) {
  beginResetModel();
  db_ = db;
  ReadCharSet();
  endResetModel();
}

void CardListModel::Refill() {
  beginResetModel();
  ReadCharSet();
  endResetModel();
}

int CardListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // One row more than the records, for the new-card row, even with no database.
  return (db_ ? db_->GetCount() : 0) + 1;
}

int CardListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString CardListModel::CellText(int row, int column) const {
  // The new-card row, whose index equals the count, falls in this test and shows empty cells.
  if (db_ == nullptr || row < 0 || row >= db_->GetCount() || column < 0 || column >= kColumns) return {};
  return shown_->ToUnicode(CellOf(db_->Record(row), column));
}

QVariant CardListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return CellText(index.row(), index.column());
}

QVariant CardListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  return QString::fromLatin1(kHeadings[section]);
}
