// The button row most dialogs end with: OK and Cancel wired to the dialog's accept()
// and reject() (an override of either is the one called), and a Help button where the
// dialog has one.
#pragma once

#include <functional>

#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;

QDialogButtonBox* OkCancelButtons(QDialog* dialog);

// Adds a "Help" button named `object_name` to `box`; a click calls `show_help`.
QPushButton* AddHelpButton(QDialogButtonBox* box, const QString& object_name, std::function<void()> show_help);
