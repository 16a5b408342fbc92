// The About box: the program's icon, its revision and the maker's notice.
#pragma once

#include <QDialog>
#include <QString>

// The side of the icon the box shows, in device-independent pixels.
inline constexpr int kAboutIconSize = 32;

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  // "Tolvane Revision 0.24"
  QString m_strRevision;
};

// The revision text, formatted in the C locale.
QString RevisionText();
