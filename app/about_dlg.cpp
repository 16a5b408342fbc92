/*
 * Builds the About box. RevisionText formats PROGRAM_REVISION with two fixed decimals through
 * std::to_chars, which ignores the locale. The constructor keeps that text in m_strRevision. It
 * then lays out the icon, the revision and notice labels, and an OK button side by side in one
 * row.
 */
#include "app/about_dlg.h"

#include <charconv>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/program_icon.h"
#include "foundation/file_header.h"

QString RevisionText() {
  char number[32];
  // to_chars writes no terminating zero, so r.ptr marks where the digits end and r.ptr - number is
  // their length. A revision of 0.24 gives "0.24", and 1.5 gives "1.50".
  auto r = std::to_chars(number, number + sizeof number, PROGRAM_REVISION, std::chars_format::fixed, 2);
  return QStringLiteral("Tolvane Revision ") + QString::fromLatin1(number, static_cast<int>(r.ptr - number));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_strRevision(RevisionText()) {
  setWindowTitle(QStringLiteral("About Tolvane"));
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon4"));
  icon->setPixmap(ProgramIcon().pixmap(kAboutIconSize, kAboutIconSize));
  auto* revision = new QLabel(m_strRevision, this);
  revision->setObjectName(QStringLiteral("revision1028"));
  auto* notice = new QLabel(QStringLiteral("Copyright Corrant Controls. All rights reserved."), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* texts = new QVBoxLayout;
  texts->addWidget(revision);
  texts->addWidget(notice);
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(texts, 1);
  row->addWidget(buttons, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
}
