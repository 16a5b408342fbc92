/*
 * CDisplayView draws the display document in a view of fixed size. MakeFonts loads the device
 * fonts and derives the character cell from them. SizeView then fits the widget and its frame to
 * the grid at the zoom, and ItemRect, LookOf and DrawItem place and paint each item. The other
 * overrides connect the view to the item dialog, to the options dialog, and to the device
 * transfer, which builds or reads a display image.
 */
#include "report/display_view.h"

#include <cmath>

#include <QPainter>
#include <QScrollBar>

#include "link/designer_transfer.h"
#include "report/display_dialogs.h"
#include "report/display_doc.h"
#include "report/report_fonts.h"
#include "report/report_image.h"
#include "widgets/device_fonts.h"


// Zoom 2 and a 6 x 8 cell match the controller's grid until MakeFonts measures the real fonts. The
// scroll bars are off because the view is sized to the whole screen.
CDisplayView::CDisplayView(QWidget* parent) : CReportView(parent) {
  zoom_ = 2;
  cell_ = QSize(6, 8);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize CDisplayView::MeasureText(const QFont& font, const QString& text) const {
  const QFontMetrics fm(font);
  return QSize(fm.horizontalAdvance(text), fm.height());
}

// Point sizes become pixels at the screen's vertical DPI, or 96 when none is reported; for
// example, 6 points at 96 DPI gives lround(8.0) = 8 pixels.
void CDisplayView::MakeFonts() {
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  for (int i = 0; i < kDisplayFontSlots; ++i) {
    QFont font = DeviceFont(QString::fromLatin1(kDisplayFontFaces[i].face));
    font.setPixelSize(static_cast<int>(std::lround(kDisplayFontFaces[i].points * dpi / 72.0)));
    fonts_[static_cast<std::size_t>(i)] = font;
  }
  font_ = fonts_[1];
  face_ = font_.family();
  // The cell width is slot 1's width over five M's, rounded up: 29 pixels give (29+4)/5 = 6.
  const QSize five = MeasureText(fonts_[1], QStringLiteral("MMMMM"));
  cell_ = QSize((five.width() + 4) / 5, five.height());
}

void CDisplayView::SizeView() {
  const CReport* doc = GetReport();
  if (!doc) return;
  // For example, a 6 x 8 cell with m_nWidth 21, m_nTotalLines 8 and zoom 2 gives 252 by 128
  // pixels.
  setFixedSize(cell_.width() * doc->m_nWidth * zoom_, doc->m_nTotalLines * cell_.height() * zoom_);
  // The frame keeps to the screen's size.
  if (QWidget* frame = window(); frame != this) {
    frame->adjustSize();
    // The frame is made at least the view's size grown by 26 by 90 pixels, and fixed so the user
    // cannot resize it.
    frame->setFixedSize(frame->sizeHint().expandedTo(size() + QSize(26, 90)));
  }
}


QRect CDisplayView::ItemRect(const ReportItem& item) const {
  const auto& d = static_cast<const DisplayItem&>(item);
  // The character size comes from the item's own font, looked up with character set 0 so the
  // rectangle does not depend on the document's set. The left edge and bottom line come from the
  // grid cell, so a big-digit item can rise above its line.
  const QSize five = MeasureText(fonts_[static_cast<std::size_t>(DisplayFontSlot(d.m_nFont, 0))], QStringLiteral("MMMMM"));
  // A fraction of a pixel per character is rounded up, so that no caption is cut.
  const int char_width = (five.width() + 4) / 5, char_height = five.height();
  const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
  const int left = item.m_nColumn * cell_.width() * zoom_ - sx;
  const int bottom = (item.m_nLine + 1) * cell_.height() * zoom_ - sy;
  const int top = bottom - char_height * zoom_;
  // The right edge uses the font's character width rather than the cell's. With a 6-pixel font at
  // zoom 2, column 2 with 5 characters ends at (2+5)*6*2 = 84.
  const int right = (item.m_nColumn + static_cast<int>(item.m_strText.size())) * char_width * zoom_ - sx;
  // A 2-pixel margin is added on every side. Right and bottom are then pulled in by one pixel,
  // since a QRect built from two points includes both corners.
  return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-2, -2, 2, 2).adjusted(0, 0, -1, -1);
}

ItemLook CDisplayView::LookOf(const ReportItem& report_item) const {
  const auto& item = static_cast<const DisplayItem&>(report_item);
  const bool reverse = item.m_nAttribute == kAttributeReverse;
  ItemLook look;
  // Reverse video swaps the screen and text colours. Pressed and normal share the same colours, so
  // pressing an item changes no colour.
  look.normal_background = look.highlight_background = QColor(reverse ? kTextColor : kScreenColor);
  look.normal_text = look.highlight_text = QColor(reverse ? kScreenColor : kTextColor);
  const CReport* doc = GetReport();
  // Stored fonts and character sets are only ever used inside the table.
  look.font = fonts_[static_cast<std::size_t>(DisplayFontSlot(item.m_nFont, doc ? doc->m_nCharSet : 0))];
  return look;
}

void CDisplayView::DrawItem(QPainter& p, const ReportItem& item, const QRect& r, const ItemLook& look, bool pressed,
                            bool focused) const {
  p.fillRect(r, pressed ? look.highlight_background : look.normal_background);
  // An item whose shown text is empty is drawn as its filled rectangle alone.
  const QString caption = ShownText(item.m_strText);
  if (caption.isEmpty()) return;
  p.setFont(look.font);
  p.setPen(pressed ? look.highlight_text : look.normal_text);
  // The device's pixels drawn at the view's zoom, inside the item's 2-pixel margin.
  p.save();
  // The translation is applied before the scale, so the 2-pixel margin stays in widget pixels
  // while the text is drawn at the zoom.
  p.translate(2, 2);
  p.scale(zoom_, zoom_);
  const QRect text = p.fontMetrics().boundingRect(QRect(0, 0, r.width(), r.height()),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  p.restore();
  if (focused) {
    p.setPen(QPen(look.normal_text, 1, Qt::DotLine));
    p.drawRect(r.adjusted(1, 1, -2, -2));
  }
}

std::unique_ptr<CReportItemDlg> CDisplayView::NewItemDialog() { return std::make_unique<CDisplayItemDlg>(FrameWindow()); }

void CDisplayView::FillItemDialog(CReportItemDlg& dlg, const ReportItem& item) const {
  auto& d = static_cast<CDisplayItemDlg&>(dlg);
  const auto& i = static_cast<const DisplayItem&>(item);
  d.m_nFont = i.m_nFont;
  // Any attribute above normal counts as reverse here, and TakeItemDialog writes back only normal
  // or reverse. Another stored value therefore comes out of the dialog as kAttributeReverse or
  // kAttributeNormal.
  d.m_bReverse = i.m_nAttribute > kAttributeNormal;
}

void CDisplayView::TakeItemDialog(const CReportItemDlg& dlg, ReportItem& item) const {
  const auto& d = static_cast<const CDisplayItemDlg&>(dlg);
  auto& i = static_cast<DisplayItem&>(item);
  i.m_nFont = d.m_nFont;
  i.m_nAttribute = d.m_bReverse ? kAttributeReverse : kAttributeNormal;
}

void CDisplayView::OnOptions() {
  auto* doc = static_cast<CDisplay*>(GetReport());
  CDisplayOptionsDlg dlg;
  dlg.m_strTitle = doc->GetTitleText();
  dlg.m_nCharSet = doc->m_nCharSet;
  // On cancel the document is left untouched. On OK the title and set are stored, the document is
  // marked modified, and every view is redrawn.
  if (dlg.exec() != QDialog::Accepted) return;
  doc->m_strTitle = dlg.m_strTitle;
  doc->m_nCharSet = dlg.m_nCharSet;
  doc->SetModifiedFlag(true);
  doc->UpdateAllViews(nullptr, 0);
}

DesignerTransferTexts CDisplayView::TransferTexts() const {
  return {"display file", "Display transfer to Corrant.net complete.", "", "Error sending display",
          "Error retrieving display", "Reading Display..."};
}

bool CDisplayView::BuildImage(std::vector<uint8_t>* image, std::string* error) {
  return BuildDisplayImage(*static_cast<CDisplay*>(GetReport()), image, error, MessageText());
}

// No choice is offered: the device image name is always kDisplayImage, and this never fails.
bool CDisplayView::ChooseImage(std::string* name) {
  *name = kDisplayImage;
  return true;
}

bool CDisplayView::ProcessImage(CReport& doc, const std::vector<uint8_t>& image, std::string* error) {
  return ProcessDisplayImage(static_cast<CDisplay&>(doc), image, error);
}

QWidget* NewDisplayView() { return new CDisplayView; }
