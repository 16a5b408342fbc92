// The report editor with 250, 1000 and 4000 entries: opening a window on a document that
// holds them (frame, view, initial update and the first paint) and refilling the view
// (a full update of the document's views and the paint that follows). Paints are taken
// with grab(), which draws the widgets at once as the screen would get them. Pinned to one CPU;
// prints wall and CPU time, median with the spread, and the time per entry so that the
// growth from 250 to 4000 shows. Set TOLVANE_BENCH_CPU to choose the CPU.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "bench/blocking_client.h"
#include "bench/pinning.h"
#include "support/scripted_messages.h"
#include "tests/report/report_gui_support.h"

namespace {

constexpr int kRuns = 41;
constexpr double kTargetMs = 20.0;

// A report of `n` text entries spread over the page, as a user would lay them out.
std::unique_ptr<CReport> FilledReport(int n) {
  auto doc = std::make_unique<CReport>();
  doc->m_nPages = 100;
  std::vector<std::unique_ptr<ReportItem>> items;
  for (int i = 0; i < n; ++i) items.push_back(doc->NewTextItem(i / 8, (i % 8) * 10, "Item " + std::to_string(i)));
  doc->ReplaceItems(std::move(items));
  doc->RecomputeGrid();
  return doc;
}

CReportView* ViewOf(Document* doc) {
  CDocFrame* frame = FrameOf(doc);
  return frame ? static_cast<CReportView*>(frame->centralWidget()) : nullptr;
}

void PrintTimes(const char* name, int n, const Series& s) {
  const auto [wall_min, wall_max] = std::minmax_element(s.wall.begin(), s.wall.end());
  const auto [cpu_min, cpu_max] = std::minmax_element(s.cpu.begin(), s.cpu.end());
  const double wall = Median(s.wall);
  std::printf("  %-7s %5d entries: wall %7.3f ms (%.3f..%.3f)  cpu %7.3f ms (%.3f..%.3f)  %6.3f us/entry  "
              "(target <= %.0f ms: %s)\n",
              name, n, wall, *wall_min, *wall_max, Median(s.cpu), *cpu_min, *cpu_max, wall * 1000.0 / n, kTargetMs,
              wall <= kTargetMs ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int cpu = PinToOneCpu();
  QApplication app(argc, argv);
  // The offscreen platform's notes on every frame shown would drown the figures.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  ScriptedMessages messages;
  ReportMenusHost host;
  // Each open takes the next of the documents made beforehand, so that only the window
  // is timed, not the making of the entries.
  std::deque<std::unique_ptr<CReport>> prepared;
  CPowerDocTemplate doc_template(
      7, "\nReport\nReport\nReport (*.RPT)\n.RPT\n",
      [&prepared]() -> std::unique_ptr<Document> {
        std::unique_ptr<CReport> doc = std::move(prepared.front());
        prepared.pop_front();
        return doc;
      },
      [](CMultiDocTemplate& t, Document& d) -> CDocFrame* {
        auto* frame = new CDocFrame(t, d);
        frame->SetClientFactory([](CDocFrame&) -> QWidget* { return new CReportView; });
        return frame;
      });

  std::printf("Report editor, %d runs each on CPU %d: median (min..max)\n", kRuns, cpu);
  for (int n : {250, 1000, 4000}) {
    Series open, refill;
    for (int run = 0; run <= kRuns; ++run) {  // run 0 warms up
      prepared.push_back(FilledReport(n));
      Stopwatch open_watch;
      Document* doc = doc_template.OpenDocumentFile(std::string());
      CReportView* view = ViewOf(doc);
      if (view == nullptr) {
        std::fprintf(stderr, "no view opened\n");
        return 1;
      }
      // The first paint, drawn as the screen would get it.
      view->window()->grab();
      const RunTime opened = open_watch.Stop();

      Stopwatch refill_watch;
      doc->UpdateAllViews(nullptr, 0);
      view->viewport()->grab();
      const RunTime refilled = refill_watch.Stop();
      if (run > 0) {
        open.Add(opened);
        refill.Add(refilled);
      }
      doc_template.CloseDocument(doc);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PrintTimes("open", n, open);
    PrintTimes("refill", n, refill);
  }
  return 0;
}
