// Building a configuration document, and saving and loading its data file with every
// record holding a value.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/archive.h"
#include "config/config_data_file.h"
#include "config/config_document.h"

namespace {

void Fill(ConfigDocument& doc) {
  for (std::size_t i = 0; i < doc.RecordCount(); ++i) {
    DBParam& r = doc.Record(i);
    doc.SetValueFromText(r, r.m_pDef->type == kTypeText ? "Text" : std::to_string(i % 200));
    doc.SetSecurityLevel(r, 2);
    r.m_bValid = 1;
  }
}

void BM_BuildDocument(benchmark::State& state) {
  for (auto _ : state) {
    ConfigDocument doc;
    benchmark::DoNotOptimize(doc.FirstRecord());
  }
}
BENCHMARK(BM_BuildDocument);

void BM_StoreFullDocument(benchmark::State& state) {
  ConfigDocument doc;
  Fill(doc);
  for (auto _ : state) {
    Archive ar;
    StoreConfigData(doc, ar);
    benchmark::DoNotOptimize(ar.Buffer().data());
  }
}
BENCHMARK(BM_StoreFullDocument);

void BM_LoadFullDocument(benchmark::State& state) {
  ConfigDocument full;
  Fill(full);
  Archive out;
  StoreConfigData(full, out);
  const std::vector<uint8_t> bytes = out.Buffer();
  ConfigDocument doc;
  for (auto _ : state) {
    Archive ar(bytes);
    LoadConfigData(doc, ar);
  }
}
BENCHMARK(BM_LoadFullDocument);

}  // namespace
