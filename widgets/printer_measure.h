// A paint device that measures as a printer does (size, resolution, so the same fonts and
// line heights) and draws nothing: a job is laid out on it to count its pages before
// the printer itself is opened.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>

class QPrinter;

class PrinterMeasure : public QPaintDevice {
 public:
  explicit PrinterMeasure(const QPrinter& printer);
  ~PrinterMeasure() override;
  PrinterMeasure(const PrinterMeasure&) = delete;
  PrinterMeasure& operator=(const PrinterMeasure&) = delete;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  // Takes every drawing call and keeps nothing.
  class NullEngine : public QPaintEngine {
   public:
    NullEngine();
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPath(const QPainterPath&) override {}
    using QPaintEngine::drawPolygon;
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
  };

  const QPrinter& printer_;
  mutable NullEngine engine_;
};
