// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself on the GL backend (EGL, no display) with the headless window system:
// - start: Create up to the first presented frame, both planes and all bitmaps loaded, with
//   the resident memory afterwards;
// - the first Design Workshop frame after the welcome screen;
// - a model change of both planes and the next frame, with what was loaded before kept, and
//   cold (as the first change to a model never loaded);
// - the 3D view frame at 1150 x 738 (background, both planes side by side, the diagnostic
//   text) against a frame of the background alone.
// llvmpipe runs with 2 threads (LP_NUM_THREADS=2) unless the caller says otherwise.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/design_app.h"
#include "app/program_resources.h"
#include "shell/graphics/gl/gl_backend.h"
#include "shell/platform/headless/headless_window_system.h"

#ifndef WINGLOFT_DATA_DIR
#error "the program's benchmarks need WINGLOFT_DATA_DIR (the build's data folder)"
#endif

namespace {

constexpr uint32_t kWidth = 1150, kHeight = 738;

struct Program {
  platform::HeadlessWindowSystem ws;
  ProgramResources resources;
  std::unique_ptr<CDesignApp> app = std::make_unique<CDesignApp>();

  Status Create() {
    ws.SetMediaFolder(std::string(WINGLOFT_DATA_DIR) + "/");
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = [] { return gfx::gl::CreateGraphicsSystem(); };
    return app->Create(mi);
  }
  // One frame through the loop's own sequence (the virtual clock moves one 60 Hz step).
  Status Frame() {
    ws.AdvanceClock(1.0 / 60);
    return app->RenderOneFrame();
  }
};

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  double resident = 0;
  for (auto _ : state) {
    // Each start as a process's first: nothing loaded by the one before.
    state.PauseTiming();
    gfx::texture_cache::Clear();
    ForgetParsedMeshes();
    state.ResumeTiming();
    Program p;
    if (Failed(p.Create())) {
      state.SkipWithError("the program did not start");
      return;
    }
    p.app->introPending = 0;  // the welcome screen's wait is the user's, not start-up
    if (Failed(p.Frame())) {
      state.SkipWithError("the first frame failed");
      return;
    }
    // The presented frame is finished when its pixels can be read.
    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    p.app->device->ReadBackBuffer(&pixels, &w, &h);
    state.PauseTiming();
    if (resident == 0) {
      resident = ResidentMiB();  // the first start, as a user's process has it
      const gfx::texture_cache::Statistics kept = gfx::texture_cache::Stats();
      state.counters["texture_cache_MiB"] = double(kept.bytes) / (1 << 20);
      state.counters["texture_cache_idle_MiB"] = double(kept.idleBytes) / (1 << 20);
    }
    p.app->CloseDevice();
    state.ResumeTiming();
  }
  state.counters["resident_MiB"] = resident;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first frame after the welcome screen, in the Design Workshop: the interface pictures
// it shows are decoded from the mapped art and uploaded then. next_frame_ms: the one after.
void BM_FirstWorkshopFrame(benchmark::State& state) {
  double next = 0;
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gfx::texture_cache::Clear();
    ForgetParsedMeshes();
    auto p = std::make_unique<Program>();
    if (Failed(p->Create())) {
      state.SkipWithError("the program did not start");
      return;
    }
    p->app->introPending = 0;
    p->Frame();
    p->app->device->ReadBackBuffer(&pixels, &w, &h);
    // As the key that ends the welcome screen leaves the modes.
    common::Modes& modes = p->app->modes;
    modes.currentPlane = 1;
    modes.viewButtonsOn = 1;
    modes.welcomeOn = modes.pressToStartOn = 0;
    modes.designShopOn = 1;
    state.ResumeTiming();
    if (Failed(p->Frame())) {
      state.SkipWithError("the workshop frame failed");
      return;
    }
    p->app->device->ReadBackBuffer(&pixels, &w, &h);
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    p->Frame();
    p->app->device->ReadBackBuffer(&pixels, &w, &h);
    next += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    p->app->CloseDevice();
    p.reset();
    state.ResumeTiming();
  }
  state.counters["next_frame_ms"] = next / double(state.iterations());
}
BENCHMARK(BM_FirstWorkshopFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The running program in the 3D view at 1150 x 738.
Program& ViewProgram() {
  static Program p = [] {
    Program q;
    if (Failed(q.Create())) return q;
    CDesignApp& a = *q.app;
    a.introPending = 0;
    a.modes.welcomeOn = 0;
    a.modes.designShopOn = 0;
    a.modes.viewButtonsOn = 0;
    a.modes.currentPlane = 1;
    a.presentParams.backBufferWidth = kWidth;
    a.presentParams.backBufferHeight = kHeight;
    a.ResetDevice();
    a.HandleMessage(a.window, platform::msg::kCommand, 40032, 0);  // side by side
    return q;
  }();
  return p;
}

// Both planes of one base model, as Models > N makes them.
bool UseModel(CDesignApp& a, int model) {
  if (a.design.baseModel == model) return true;
  a.design.baseModel = a.design.fuselageModel = a.design.wingModel = a.design.stabModel = model;
  return !Failed(a.RebuildPlane(1)) && !Failed(a.RebuildPlane(2));
}

void RunFrames(benchmark::State& state, bool scene, int model = 1) {
  Program& p = ViewProgram();
  CDesignApp& a = *p.app;
  if (a.device && !UseModel(a, model)) {
    state.SkipWithError("the model did not load");
    return;
  }
  if (!a.device || a.backBufferDesc.width != kWidth || a.backBufferDesc.height != kHeight) {
    state.SkipWithError("no 1150 x 738 program");
    return;
  }
  a.modes.backgroundOn = 1;
  a.modes.sideBySideOn = scene ? 1 : 0;
  a.modes.currentPlane = scene ? 1 : 0;
  a.modes.positionInfoOn = scene ? 1 : 0;
  for (int i = 0; i < 3; ++i) p.Frame();  // warm up: uploads, shader variants
  for (auto _ : state) {
    if (Failed(p.Frame())) {
      state.SkipWithError("a frame failed");
      return;
    }
  }
  // The last frame is finished before the timer stops counting it.
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  a.device->ReadBackBuffer(&pixels, &w, &h);
  // WINGLOFT_BENCH_PNG=folder: a picture of the measured frame, to see what was drawn.
  if (const char* folder = std::getenv("WINGLOFT_BENCH_PNG")) {
    const std::string path =
        std::string(folder) + (!scene      ? "/background.png"
                               : model == 1 ? "/view_frame.png"
                                            : "/view_frame_model" + std::to_string(model) + ".png");
    gfx::WriteBackBufferPng(a.device.get(), path.c_str());
  }
}

void BM_ViewFrame(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_BackgroundOnlyFrame(benchmark::State& state) {
  RunFrames(state, false);
}
// range(0): the base model of both planes. The biplane, with two wings and its struts, is
// the heaviest pair.
void BM_ViewFrameOfModel(benchmark::State& state) {
  RunFrames(state, true, static_cast<int>(state.range(0)));
  state.counters["triangles"] = 0;
  if (CDesignApp& a = *ViewProgram().app; a.device) {
    double triangles = 0;
    for (int plane = 1; plane <= 2; ++plane)
      for (int k = 0; k < kPartKindCount; ++k)
        if (const CPartMesh* m = a.PartMesh(plane, static_cast<PartKind>(k)); m && m->masterMesh)
          triangles += m->masterMesh->GetNumFaces();
    state.counters["triangles"] = triangles;
  }
}
// The CPU bytes of the planes' textures (part textures with all their levels, paint surfaces,
// undo copies): held, counting a buffer that textures share once, and what they would be with
// a copy each.
void CountTextureBytes(benchmark::State& state, const CDesignApp& a) {
  std::set<const uint8_t*> seen;
  double held = 0, copies = 0;
  const auto count = [&](const gfx::Texture* t) {
    for (uint32_t i = 0; t && i < t->GetLevelCount(); ++i) {
      const gfx::LevelBytes& b = t->level(i).bytes;
      copies += double(b.size());
      if (seen.insert(b.data()).second) held += double(b.size());
    }
  };
  for (int plane = 1; plane <= 2; ++plane) {
    for (int k = 0; k < kPartKindCount; ++k)
      if (const CPartMesh* m = a.PartMesh(plane, static_cast<PartKind>(k)))
        for (const gfx::TexturePtr& t : m->textures) count(t.get());
    for (int s = 0; s < kSurfaceCount; ++s) {
      count(a.planes.paintSurface[plane - 1][s].get());
      count(a.planes.undoSurface[plane - 1][s].get());
    }
  }
  state.counters["textures_MiB"] = held / (1 << 20);
  state.counters["textures_one_copy_each_MiB"] = copies / (1 << 20);
  state.counters["cache_idle_MiB"] = double(gfx::texture_cache::Stats().idleBytes) / (1 << 20);
  state.counters["parsed_meshes_MiB"] = double(ParsedMeshBytes()) / (1 << 20);
}

// Models > 1 and > 2 in turn: both planes rebuilt (meshes, textures, paint surfaces), then
// the next frame, finished. cold: every load cache emptied first, so each change is like the
// first change to a model never loaded.
void ModelChange(benchmark::State& state, bool cold) {
  Program& p = ViewProgram();
  CDesignApp& a = *p.app;
  if (!a.device || !UseModel(a, 1)) {
    state.SkipWithError("no program");
    return;
  }
  int model = 1;
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  for (auto _ : state) {
    model = model == 1 ? 2 : 1;
    if (cold) {
      state.PauseTiming();
      gfx::texture_cache::Clear();
      ForgetParsedMeshes();
      state.ResumeTiming();
    }
    if (!UseModel(a, model) || Failed(p.Frame())) {
      state.SkipWithError("the model change failed");
      return;
    }
    a.device->ReadBackBuffer(&pixels, &w, &h);
  }
  CountTextureBytes(state, a);
}
void BM_ModelChangeAndNextFrame(benchmark::State& state) {
  ModelChange(state, false);
}
void BM_ModelChangeAndNextFrameCold(benchmark::State& state) {
  ModelChange(state, true);
}
BENCHMARK(BM_ModelChangeAndNextFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ModelChangeAndNextFrameCold)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ViewFrameOfModel)
    ->ArgName("model")
    ->DenseRange(1, kModelCount)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_BackgroundOnlyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
