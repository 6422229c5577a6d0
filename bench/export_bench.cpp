// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting one design: reading it, assembling plane 1 from its meshes and paint, and writing
// the binary glTF file (in memory; the disk is not what is measured).
#include <benchmark/benchmark.h>

#include "export/export_design.h"
#include "export/gltf_writer.h"

namespace {

void BM_ExportDefaultDesignToGlb(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    exporter::ExportPlane plane;
    std::string error;
    if (!exporter::AssembleDesign(akf::Shape{}, &plane, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto glb = exporter::WriteGltf(plane, exporter::GltfContainer::Binary, &error);
    bytes = glb.size();
    benchmark::DoNotOptimize(glb.data());
  }
  state.counters["glb_bytes"] = double(bytes);
}
BENCHMARK(BM_ExportDefaultDesignToGlb)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
