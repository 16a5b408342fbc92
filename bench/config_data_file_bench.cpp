// Building a configuration document, and saving and loading its data file with every
// record holding a value.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/archive.h"
#include "config/config_data_file.h"
#include "config/config_document.h"
#include "bench/full_document.h"

namespace {

// Times construction alone; DoNotOptimize on FirstRecord keeps the unused document from being
// optimised away.
void BM_BuildDocument(benchmark::State& state) {
  for (auto _ : state) {
    ConfigDocument doc;
    benchmark::DoNotOptimize(doc.FirstRecord());
  }
}
BENCHMARK(BM_BuildDocument);

void BM_StoreFullDocument(benchmark::State& state) {
  ConfigDocument doc;
  // The document is filled once, before timing, so each iteration measures only the store into a
  // fresh archive.
  FillEveryRecord(doc);
  for (auto _ : state) {
    Archive ar;
    StoreConfigData(doc, ar);
    benchmark::DoNotOptimize(ar.Buffer().data());
  }
}
BENCHMARK(BM_StoreFullDocument);

void BM_LoadFullDocument(benchmark::State& state) {
  ConfigDocument full;
  FillEveryRecord(full);
  Archive out;
  StoreConfigData(full, out);
  const std::vector<uint8_t> bytes = out.Buffer();
  // The stored bytes are produced once, outside the loop; each iteration reads them afresh into
  // this same document.
  ConfigDocument doc;
  for (auto _ : state) {
    Archive ar(bytes);
    LoadConfigData(doc, ar);
  }
}
BENCHMARK(BM_LoadFullDocument);

}  // namespace
