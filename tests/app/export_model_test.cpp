// File > Export Model in the running program: the plane as it is drawn now, with the paint the
// user gave it, through the same writers as the command line; cancel and refusals.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include <filesystem>

#include "common/ids.h"
#include "tests/app/running_app_fixture.h"

namespace {

namespace fs = std::filesystem;
using Outcome = platform::FileDialogResult::Outcome;

class ExportModel : public RunningAppFixture {
 protected:
  fs::path folder;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wingloft-export-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void Export(const fs::path& path) {
    ws.QueueFileAnswer({Outcome::Chosen, path.string(), path.filename().string(), 0, {}});
    ws.SendMessage(app->window, platform::msg::kCommand, command::kExportModel, 0);
  }
  // Red fills the white body panel of the fuselage image, through the Paint Booth.
  size_t PaintBodyRed() {
    app->modes.paintBoothOn = 1;
    app->paint.currentSurface = FSE;
    app->paint.paintColor = 0x000000FF;
    app->mouse.mouseX = W() - 300 + 100;
    app->mouse.mouseY = H() / 2 - 160 + 133;
    EXPECT_TRUE(app->HandlePaintBoothClick());
    const gfx::Texture& paint = *app->planes.paintSurface[0][FSE];
    size_t red = 0;
    for (uint32_t y = 0; y < paint.level(0).height; ++y)
      for (uint32_t x = 0; x < paint.level(0).width; ++x)
        red += paint.PixelArgb(x, y) == 0xFFFF0000u;
    return red;
  }
};

// The red pixels of the texture the node `part` wears.
size_t RedTexels(const tinygltf::Model& m, const std::string& part) {
  for (const auto& node : m.nodes) {
    if (node.name != part) continue;
    const auto& material = m.materials[m.meshes[node.mesh].primitives[0].material];
    const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
    if (texture < 0) return 0;
    const tinygltf::Image& image = m.images[m.textures[texture].source];
    size_t red = 0;
    for (size_t p = 0; p + 3 < image.image.size(); p += 4)
      red += image.image[p] == 255 && image.image[p + 1] == 0 && image.image[p + 2] == 0;
    return red;
  }
  return 0;
}

TEST_F(ExportModel, APaintedPanelIsInTheExportedFuselageTexture) {
  StartRunning();
  const size_t painted = PaintBodyRed();
  ASSERT_GT(painted, 1000u);
  const fs::path file = folder / "Racer.glb";
  Export(file);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_TRUE(ws.boxes().empty());

  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  ASSERT_TRUE(loader.LoadBinaryFromFile(&m, &err, &warn, file.string())) << err;
  EXPECT_EQ(RedTexels(m, "Fuselage"), painted);
  EXPECT_EQ(RedTexels(m, "Wing.Right.Top"), 0u);

  // The same plane as a print file and a drawing: written beside it, nothing else.
  Export(folder / "Racer.3mf");
  Export(folder / "Racer.pdf");
  EXPECT_TRUE(fs::exists(folder / "Racer.3mf"));
  EXPECT_TRUE(fs::exists(folder / "Racer.pdf"));
  EXPECT_TRUE(ws.boxes().empty());
}

// The span field scales the file: a text glTF at 300 mm has wings 0.3 m from tip to tip; the
// dialog offers every format and the field.
TEST_F(ExportModel, TheSpanFieldScalesTheFile) {
  StartRunning();
  const fs::path file = folder / "small.gltf";
  ws.QueueFileAnswer({Outcome::Chosen, file.string(), file.filename().string(), 0, " 300 "});
  ws.SendMessage(app->window, platform::msg::kCommand, command::kExportModel, 0);
  ASSERT_TRUE(ws.boxes().empty()) << ws.boxes()[0].text;
  const auto& request = ws.fileRequests().back().request;
  EXPECT_TRUE(ws.fileRequests().back().save);
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_FALSE(request.fieldLabel.empty());
  std::string patterns;
  for (const auto& [description, pattern] : request.filters) patterns += pattern + " ";
  EXPECT_EQ(patterns, "*.glb *.gltf *.obj *.stl *.3mf *.svg *.pdf ");

  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  ASSERT_TRUE(loader.LoadASCIIFromFile(&m, &err, &warn, file.string())) << err;
  const tinygltf::Node& root = m.nodes[m.scenes[0].nodes[0]];
  double lo = 1e9, hi = -1e9;
  for (const auto& node : m.nodes) {
    if (node.name.rfind("Wing.", 0) != 0) continue;
    const auto& a = m.accessors[m.meshes[node.mesh].primitives[0].attributes.at("POSITION")];
    lo = std::min(lo, a.minValues[0] * node.scale[0] + node.translation[0]);
    hi = std::max(hi, a.maxValues[0] * node.scale[0] + node.translation[0]);
  }
  EXPECT_NEAR((hi - lo) * root.scale[0], 0.3, 1e-6);
}

TEST_F(ExportModel, CancelWritesNothingAndANameWithoutAFormatIsRefused) {
  StartRunning();
  ws.QueueFileAnswer({Outcome::Cancelled, "", "", 0, {}});
  ws.SendMessage(app->window, platform::msg::kCommand, command::kExportModel, 0);
  EXPECT_TRUE(ws.boxes().empty());
  Export(folder / "plane.fbx");
  Export(folder / "missing" / "plane.stl");
  ws.QueueFileAnswer({Outcome::Chosen, (folder / "p.stl").string(), "p.stl", 0, "5 mm"});
  ws.SendMessage(app->window, platform::msg::kCommand, command::kExportModel, 0);
  ASSERT_EQ(ws.boxes().size(), 3u);
  EXPECT_NE(ws.boxes()[2].text.find("wing span"), std::string::npos) << ws.boxes()[2].text;
  EXPECT_NE(ws.boxes()[0].text.find(".glb, .gltf, .obj, .stl, .3mf"), std::string::npos)
      << ws.boxes()[0].text;
  EXPECT_NE(ws.boxes()[1].text.find("cannot write"), std::string::npos) << ws.boxes()[1].text;
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
