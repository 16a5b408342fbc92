// The display editor: the controller's 21 x 8 screen drawn twice its size in green, every
// item drawn as a button at its pixel place in its device font, normal or in reverse video.
#pragma once

#include <array>

#include "report/report_view.h"

class CDisplayView : public CReportView {
  Q_OBJECT
 public:
  explicit CDisplayView(QWidget* parent = nullptr);

  QRect ItemRect(const ReportItem& item) const override;
  ItemLook LookOf(const ReportItem& item) const override;
  void DrawItem(QPainter& p, const ReportItem& item, const QRect& r, const ItemLook& look, bool pressed,
                bool focused) const override;
  void OnOptions() override;
  int Zoom() const { return zoom_; }
  const QFont& DeviceFontAt(int slot) const { return fonts_[static_cast<std::size_t>(slot)]; }

  static constexpr QRgb kScreenColor = 0x40C040;
  static constexpr QRgb kTextColor = 0x646464;

 protected:
  // The extent of a text in a font; tests stand in their own font sizes.
  virtual QSize MeasureText(const QFont& font, const QString& text) const;

  ClipKind Kind() const override { return ClipKind::kDisplayItem; }
  std::unique_ptr<CReportItemDlg> NewItemDialog() override;
  void FillItemDialog(CReportItemDlg& dlg, const ReportItem& item) const override;
  void TakeItemDialog(const CReportItemDlg& dlg, ReportItem& item) const override;
  DesignerTransferTexts TransferTexts() const override;
  bool BuildImage(std::vector<uint8_t>* image, std::string* error) override;
  bool ChooseImage(std::string* name) override;
  bool ProcessImage(CReport& doc, const std::vector<uint8_t>& image, std::string* error) override;
  void MakeFonts() override;
  void SizeView() override;
  QColor Background() const override { return QColor(kScreenColor); }
  // Big digits stand taller than a line: every line is looked at.
  int LinesAbove() const override { return 1 << 20; }

 private:
  std::array<QFont, 5> fonts_;
};

QWidget* NewDisplayView();
