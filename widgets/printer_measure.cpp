/*
 * Implements the measuring device. Every metric Qt asks for is read from the referenced printer,
 * and painting goes to a do-nothing engine that the device owns. The printer is held by reference,
 * so it must outlive the device.
 */
#include "widgets/printer_measure.h"

#include <QPrinter>

// Claiming every feature keeps QPainter from turning calls into other primitives to emulate them.
PrinterMeasure::NullEngine::NullEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

PrinterMeasure::PrinterMeasure(const QPrinter& printer) : printer_(printer) {}

PrinterMeasure::~PrinterMeasure() = default;

// engine_ is mutable so that this const override can return a non-const pointer.
QPaintEngine* PrinterMeasure::paintEngine() const { return &engine_; }

int PrinterMeasure::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return printer_.width();
    case PdmHeight: return printer_.height();
    case PdmWidthMM: return printer_.widthMM();
    case PdmHeightMM: return printer_.heightMM();
    case PdmNumColors: return printer_.colorCount();
    case PdmDepth: return printer_.depth();
    case PdmDpiX: return printer_.logicalDpiX();
    case PdmDpiY: return printer_.logicalDpiY();
    case PdmPhysicalDpiX: return printer_.physicalDpiX();
    case PdmPhysicalDpiY: return printer_.physicalDpiY();
    // The ratio is cut to an integer; metrics not listed come from QPaintDevice's defaults.
    case PdmDevicePixelRatio: return static_cast<int>(printer_.devicePixelRatio());
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(printer_.devicePixelRatio() * QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
  }
}
