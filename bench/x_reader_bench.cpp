// Parsing every embedded part mesh (X text to mesh data) on one core.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "aircraft/catalogue.h"
#include "aircraft/x_reader.h"
#include "assets/resources.h"

namespace {

std::vector<std::string_view> EmbeddedTexts() {
  std::vector<std::string_view> texts;
  for (int model = 1; model <= kModelCount; ++model)
    for (int k = 0; k < kPartKindCount; ++k) {
      const auto bytes =
          assets::FindData("XOF", MeshResourceName(model, static_cast<PartKind>(k)).value);
      texts.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  return texts;
}

void BM_ReadAllEmbeddedMeshes(benchmark::State& state) {
  const std::vector<std::string_view> texts = EmbeddedTexts();
  size_t bytes = 0;
  for (std::string_view t : texts) bytes += t.size();
  for (auto _ : state) {
    for (std::string_view t : texts) {
      XMesh mesh;
      if (ReadXText(t, &mesh) != status::kOk) {
        state.SkipWithError("an embedded mesh was refused");
        return;
      }
      benchmark::DoNotOptimize(mesh.geometry.positions.data());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  state.counters["texts"] = double(texts.size());
}
BENCHMARK(BM_ReadAllEmbeddedMeshes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
