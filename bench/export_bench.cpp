// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting one design: assembling plane 1 from its meshes and paint, then each format's
// writer on the assembled plane (in memory; the disk is not what is measured). The whole
// process of wingloft-export per format is timed from outside, e.g.
//   /usr/bin/time -v build/export/wingloft-export --default -o /tmp/plane.stl
#include <benchmark/benchmark.h>

#include "export/assimp_writer.h"
#include "export/drawing.h"
#include "export/export_design.h"
#include "export/gltf_writer.h"
#include "export/print_parts.h"
#include "export/threemf_writer.h"

namespace {

const exporter::ExportPlane& DefaultPlane() {
  static const exporter::ExportPlane plane = [] {
    exporter::ExportPlane p;
    std::string error;
    exporter::AssembleDesign(akf::Shape{}, &p, &error);
    return p;
  }();
  return plane;
}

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

// The writers alone, each on the same assembled plane.
void BM_Writer(benchmark::State& state) {
  const exporter::ExportPlane& plane = DefaultPlane();
  const double mmPerUnit = exporter::MillimetresPerUnit(plane, 0);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string error;
    std::vector<uint8_t> out;
    switch (state.range(0)) {
      case 0: {
        exporter::FileSet files;
        exporter::WriteObj(plane, "plane.obj", mmPerUnit / 1000, &files, &error);
        for (const auto& [name, data] : files) out.insert(out.end(), data.begin(), data.end());
        break;
      }
      case 1:
        out = exporter::WriteStl(exporter::PrintParts(plane, mmPerUnit), &error);
        break;
      case 2:
        out = exporter::Write3mf(exporter::PrintParts(plane, mmPerUnit), "plane", &error);
        break;
      case 3:
        out = exporter::WriteSvgDrawing(plane, 600, &error);
        break;
      case 4:
        out = exporter::WritePdfDrawing(plane, 600, exporter::Paper::A4, &error);
        break;
    }
    if (out.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Writer)
    ->ArgName("obj0_stl1_3mf2_svg3_pdf4")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);

// Closing the parts into print solids, the step STL and 3MF share.
void BM_PrintParts(benchmark::State& state) {
  const exporter::ExportPlane& plane = DefaultPlane();
  for (auto _ : state) {
    auto parts = exporter::PrintParts(plane, 304.8);
    benchmark::DoNotOptimize(parts.data());
  }
}
BENCHMARK(BM_PrintParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
