// Four fields of 0 to 255 that edit an IPv4 address, first octet the most significant
// byte, typed as a technician types an address: "." or a third digit moves on to the next
// field, Backspace in an empty field goes back to the one before, and a pasted dotted
// address fills all four. A number above 255 is refused with a message, never dropped.
#pragma once

#include <cstdint>

#include <QWidget>

class QLineEdit;

class CIPAddressCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CIPAddressCtrl(QWidget* parent = nullptr);

  void SetAddress(uint32_t address);
  // A blank field counts as 0.
  uint32_t GetAddress() const;
  // Field i (0 to 3), named "octet<i>".
  QLineEdit* Octet(int i) const { return octets_[i]; }

  // What a field does with a key before the field itself sees it, and with what was pasted
  // into it; true when the key or the text was taken. Used by the fields.
  bool OnFieldKey(int field, int key, const QString& text);
  void PasteInto(int field, const QString& text);
  // A field's text changed from `before` as the user typed: refuses a number above 255
  // and moves on after a third digit.
  void OnFieldEdited(int field, const QString& before, int before_cursor);

  static constexpr const char kPasteRefused[] = "The pasted text is not an IP address of the form 192.168.1.1.";

 private:
  void FocusField(int field, bool at_end);

  QLineEdit* octets_[4];
  // The field that a third digit just moved to, until a key is typed there: the dot the
  // user types after the number only ends it.
  int moved_on_to_ = -1;
};
