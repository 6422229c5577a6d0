// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing every embedded part mesh (X text to mesh data) on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "aircraft/catalogue.h"
#include "aircraft/x_reader.h"
#include "assets/resources.h"

namespace {

// Measures how fast ReadXText turns X text into an XMesh, first over every embedded part mesh and
// then over one generated text. The texts are prepared before the timed loops, so the timings
// cover the parse and the life of the mesh it fills. Both benchmarks report the bytes read, which
// lets their rates be compared whatever the size of the text. A text the reader refuses ends its
// benchmark with an error instead of a time.
std::vector<std::string_view> EmbeddedTexts() {
  std::vector<std::string_view> texts;
  for (int model = 1; model <= kModelCount; ++model)
    for (int k = 0; k < kPartKindCount; ++k) {
      const auto bytes =
          assets::FindData("XOF", MeshResourceName(model, static_cast<PartKind>(k)).value);
      // The view borrows the resource's bytes; no text is copied here.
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
      // A fresh mesh for each text, so no buffer grown by an earlier parse makes a later one
      // cheaper.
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

// The worst text for splitting vertices by normal: every corner names vertex 0, each with
// another of 65,533 normals (1.2 MB). It must cost about as much as reading the text.
std::string OneVertexManyNormals() {
  // 21,845 faces have 65,535 corners, two more than there are normals, so the indices wrap: the
  // last face (f = 21,844) names normals 65532, 0 and 1. The normals differ by index alone; all
  // hold the value 0;0;1.
  constexpr int kNormals = 65533, kFaces = 21845;
  std::string t = "xof 0303txt 0032\nMesh {\n3;\n0;0;0;,\n1;0;0;,\n0;1;0;;\n";
  t += std::to_string(kFaces) + ";\n";
  for (int f = 0; f < kFaces; ++f) t += f + 1 < kFaces ? "3;0,0,0;,\n" : "3;0,0,0;;\n";
  t += "MeshNormals {\n" + std::to_string(kNormals) + ";\n";
  for (int n = 0; n < kNormals; ++n) t += n + 1 < kNormals ? "0;0;1;,\n" : "0;0;1;;\n";
  t += std::to_string(kFaces) + ";\n";
  for (int f = 0; f < kFaces; ++f) {
    t += "3;" + std::to_string(3 * f % kNormals) + "," + std::to_string((3 * f + 1) % kNormals) +
         "," + std::to_string((3 * f + 2) % kNormals) + (f + 1 < kFaces ? ";,\n" : ";;\n");
  }
  return t + "}\n}\n";
}

void BM_ReadOneVertexWithManyNormals(benchmark::State& state) {
  const std::string text = OneVertexManyNormals();
  for (auto _ : state) {
    XMesh mesh;
    if (ReadXText(text, &mesh) != status::kOk) {
      state.SkipWithError("the text was refused");
      return;
    }
    benchmark::DoNotOptimize(mesh.geometry.positions.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadOneVertexWithManyNormals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
