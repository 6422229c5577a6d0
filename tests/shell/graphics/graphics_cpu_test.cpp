// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics layer's CPU side on the recording backend: textures and surface copies, image
// loading with colour key, meshes, state blocks and what a draw records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "shell/graphics/matrix.h"
#include "shell/graphics/recording/recording_backend.h"
#include "tests/shell/graphics/bmp_fixture.h"
#include "tests/support/empty_module.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

// Plays the part of a module's resources for the image loader. The spans it hands out point into
// the vectors held in the map, so an entry must not be changed or erased while a loader still
// reads it.
class BitmapModule final : public test_support::EmptyModule {
 public:
  std::map<int, std::vector<uint8_t>> bitmaps;
  // An id that is not in the map gives an empty span instead of a failure. The loader has to turn
  // that into an error itself, which the test with id 999 checks.
  std::span<const uint8_t> FindBitmap(int id) const override {
    auto it = bitmaps.find(id);
    return it == bitmaps.end() ? std::span<const uint8_t>() : std::span<const uint8_t>(it->second);
  }
};

// GoogleTest builds a new fixture for each test, so the device starts with default states and the
// log starts empty. Tests can therefore index log_->draws from 0 and compare exact call counts.
class Cpu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test_devices::MakeRecordingDevice(&system_, &device_, &log_), status::kOk);
  }
  // The device refuses every draw outside its buffers itself: none reaches the backend.
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp has failed, and then the log may still be
    // null.
    if (log_) {
      EXPECT_EQ(log_->outOfRangeDraws, 0);
    }
  }

  // Makes a one-level managed texture whose pixels encode their own position: seed + y * 1000 + x.
  // With seed 0xFF000000, pixel (3, 3) holds 0xFF000000 + 3003, so a shifted or swapped copy shows
  // up. Widths up to 1000 keep the values distinct. The checks are EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  TexturePtr Filled(uint32_t w, uint32_t h, uint32_t seed) {
    TexturePtr t;
    EXPECT_EQ(device_->CreateTexture(w, h, 1, 0, kFormatA8R8G8B8, kPoolManaged, &t), status::kOk);
    LockedRect r;
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), status::kOk);
    // The pitch is in bytes, so the row offset is added to a byte pointer before the cast to
    // 32-bit pixels.
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.bits) + y * r.pitch)[x] =
            seed + y * 1000 + x;
    t->UnlockRect(0);
    return t;
  }

  GraphicsSystemPtr system_;
  std::shared_ptr<recording::Log> log_;
  DevicePtr device_;
};

TEST_F(Cpu, WindowedBackBufferTakesTheWindowSize) {
  SurfaceDesc desc;
  ASSERT_EQ(device_->GetBackBufferDesc(0, &desc), status::kOk);
  EXPECT_EQ(desc.width, 800u);
  EXPECT_EQ(desc.height, 600u);
  EXPECT_EQ(desc.format, kFormatX8R8G8B8);
  Viewport vp;
  // No viewport has been set, so this one comes from device creation and must cover the whole back
  // buffer.
  device_->GetViewport(&vp);
  EXPECT_EQ(vp.width, 800u);
  EXPECT_EQ(vp.height, 600u);
}

TEST_F(Cpu, LockRectGivesPitchAndTopLeftAndMarksTheLevelChanged) {
  TexturePtr t;
  ASSERT_EQ(device_->CreateTexture(256, 128, 1, 0, kFormatA8R8G8B8, kPoolManaged, &t), status::kOk);
  // Read before the lock, so the later comparison proves that a lock, write and unlock raised the
  // counter. The test does not fix which of the calls raises it.
  const uint64_t before = t->level(0).version;
  LockedRect r;
  ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), status::kOk);
  // Four bytes per pixel and no padding: 1024 bytes per row.
  EXPECT_EQ(r.pitch, 256 * 4);
  // The refused lock is given the same r that the next write goes through, so it must leave the
  // pointer and pitch of the first lock intact.
  EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), status::kInvalidCall);  // already locked
  // Row 5, column 7 is byte 5 * 1024 + 7 * 4 = 5148 from the top left. PixelArgb takes x first, so
  // the value is read back at (7, 5).
  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.bits) + 5 * r.pitch)[7] = 0x12345678;
  ASSERT_EQ(t->UnlockRect(0), status::kOk);
  EXPECT_EQ(t->UnlockRect(0), status::kInvalidCall);
  EXPECT_EQ(t->PixelArgb(7, 5), 0x12345678u);
  EXPECT_GT(t->level(0).version, before);

  // Level 0 of a full chain; the chain ends at 1 x 1.
  TexturePtr chain;
  // A level count of 0 asks for the full chain. Each side halves but stops at 1: 8 x 2, 4 x 1, 2 x
  // 1, 1 x 1, which makes four levels with level 3 the last.
  ASSERT_EQ(device_->CreateTexture(8, 2, 0, 0, kFormatA8R8G8B8, kPoolManaged, &chain), status::kOk);
  EXPECT_EQ(chain->GetLevelCount(), 4u);
  SurfaceDesc d;
  chain->GetLevelDesc(3, &d);
  EXPECT_EQ(d.width, 1u);
  EXPECT_EQ(d.height, 1u);
}

TEST_F(Cpu, SurfaceCopiesAreExactAndOtherSizesCropOrPad) {
  // The source and the targets use different seeds, so a pixel left over from a target cannot pass
  // for a copied one.
  const TexturePtr source = Filled(16, 16, 0xFF000000);
  const TexturePtr same = Filled(16, 16, 7);
  const TexturePtr smaller = Filled(8, 8, 7);
  const TexturePtr larger = Filled(20, 20, 7);
  SurfacePtr s, d;
  source->GetSurfaceLevel(0, &s);
  for (const TexturePtr& target : {same, smaller, larger}) {
    target->GetSurfaceLevel(0, &d);
    // Taken anew for each target: the copy must mark the level changed just as a lock does.
    const uint64_t before = target->level(0).version;
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(d.get(), nullptr, nullptr, s.get(), nullptr, nullptr,
                                         filter::kNone, 0),
              status::kOk);
    EXPECT_GT(target->level(0).version, before);
    const uint32_t w = target->level(0).width;
    // The targets are square, so the width serves for both sides. At 8 x 8 the copy is cropped,
    // not scaled: (7, 7) is still 0xFF000000 + 7007. At 20 x 20 the pixels from 16 on must be 0
    // and not the fill that was there, so padding overwrites the old contents.
    for (uint32_t y = 0; y < w; ++y)
      for (uint32_t x = 0; x < w; ++x)
        ASSERT_EQ(target->PixelArgb(x, y), x < 16 && y < 16 ? 0xFF000000 + y * 1000 + x : 0u)
            << w << ": " << x << "," << y;
  }
  // Compares the stored bytes of the whole level, which would also catch a difference that
  // PixelArgb does not show.
  EXPECT_EQ(source->level(0).bytes, same->level(0).bytes);
  // Palettes and rectangles are not supported.
  const platform::Rect part{0, 0, 4, 4};
  // d still holds the 20 x 20 target from the last pass. Only the destination rectangle differs
  // from the calls that succeeded, so it alone causes the refusal.
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(d.get(), nullptr, &part, s.get(), nullptr, nullptr,
                                       filter::kNone, 0),
            status::kInvalidCall);
}

TEST_F(Cpu, BitmapsLoadWithColourKey) {
  // A 5 x 3 image with magenta in two corners.
  const std::vector<uint32_t> image = {0xFF00FF, 0x112233, 0x445566, 0x778899, 0xAABBCC,
                                       0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
                                       0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xFF00FF};
  BitmapModule module;
  // The same picture goes in once through a palette and once as direct colour. A width of 5 also
  // exercises row padding: 24-bit rows take 15 bytes and are stored as 16, 8-bit rows take 5 and
  // are stored as 8.
  module.bitmaps[180] = test_bmp::Make(5, 3, image, 8);
  module.bitmaps[181] = test_bmp::Make(5, 3, image, 24);
  for (int id : {180, 181}) {
    // Key 0 turns keying off. The image has a black pixel at (0, 1), which must stay opaque black
    // under that key. The other key is magenta with its alpha byte set, the form in which keys are
    // compared.
    for (uint32_t key : {0u, 0xFFFF00FFu}) {
      SCOPED_TRACE(testing::Message() << id << " key " << std::hex << key);
      TexturePtr t;
      ASSERT_EQ(D3DXCreateTextureFromResourceExA(device_.get(), &module, id, kDefault, kDefault, 1,
                                                 0, kFormatUnknown, kPoolManaged, filter::kNone,
                                                 filter::kNone, key, &t),
                status::kOk);
      EXPECT_EQ(t->format(), kFormatA8R8G8B8);
      ASSERT_EQ(t->level(0).width, 5u);
      ASSERT_EQ(t->level(0).height, 3u);
      for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x) {
          const uint32_t p = image[y * 5 + x];
          // The file has no alpha, so a pixel becomes opaque first and is then compared with the
          // key. 0xFF00FF turns into 0xFFFF00FF, matches and becomes 0, losing its colour as well
          // as its alpha. 0x112233 becomes 0xFF112233.
          const uint32_t want = key && (p | 0xFF000000u) == key ? 0u : (p | 0xFF000000u);
          EXPECT_EQ(t->PixelArgb(x, y), want) << x << "," << y;
        }
    }
  }
  TexturePtr missing;
  EXPECT_EQ(D3DXCreateTextureFromResourceExA(device_.get(), &module, 999, kDefault, kDefault, 1, 0,
                                             kFormatUnknown, kPoolManaged, filter::kNone,
                                             filter::kNone, 0xFFFF00FF, &missing),
            kInvalidData);
  EXPECT_EQ(D3DXCreateTextureFromFileA(device_.get(), "/no/such/file.bmp", &missing), kInvalidData);
  // Checked after both failures: neither loader may leave a texture in the output pointer.
  EXPECT_FALSE(missing);
}

TEST_F(Cpu, TextureFromFileHasAFullChain) {
  const test_support::ScratchFolder scratch("wingloft-chain");
  ASSERT_FALSE(scratch.path().empty());
  const std::string path = (scratch.path() / "chain.bmp").string();
  const auto bmp = test_bmp::Make(4, 4, std::vector<uint32_t>(16, 0x808080), 24);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(bmp.data(), 1, bmp.size(), f);
  // Closing flushes the buffered bytes; the loader opens the file by name and would otherwise find
  // it incomplete.
  std::fclose(f);
  TexturePtr t;
  ASSERT_EQ(D3DXCreateTextureFromFileA(device_.get(), path.c_str(), &t), status::kOk);
  // This call takes no level count, so the chain is full by default: 4 x 4, 2 x 2 and 1 x 1.
  EXPECT_EQ(t->GetLevelCount(), 3u);
  EXPECT_EQ(t->PixelArgb(3, 3), 0xFF808080u);
  std::remove(path.c_str());
}

// A file's header can claim any size: it is checked against the device before any pixel is
// decoded, and a bitmap must hold the rows it claims.
TEST_F(Cpu, ImageSizesAreCheckedBeforeDecoding) {
  // Builds a bitmap that claims w x h but holds no pixels. A valid 1 x 1 file is cut after its
  // 14-byte and 40-byte headers, plus one 4-byte palette entry at 8 bits, and then the width at
  // offset 18 and the height at offset 22 are overwritten. memcpy is used because neither offset
  // is a multiple of four.
  const auto header = [](int32_t w, int32_t h, int bits) {
    auto b = test_bmp::Make(1, 1, {0x123456}, bits);
    b.resize(14 + 40 + (bits == 8 ? 4 : 0));
    std::memcpy(&b[18], &w, 4);
    std::memcpy(&b[22], &h, 4);
    return b;
  };
  // Widening to size_t before multiplying keeps the pixel count out of int arithmetic.
  const auto whole = [](int w, int h) {
    return test_bmp::Make(w, h, std::vector<uint32_t>(size_t(w) * h, 0x336699), 24);
  };
  // 64 pixels of 24 bits make rows of 192 bytes with no padding, so the missing byte belongs to
  // the last stored pixel. A check that ignored only padding would not be enough.
  auto cut = whole(64, 64);
  cut.resize(cut.size() - 1);
  // A 1 x 1 PNG whose data chunk claims 2 GB.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0,    0, 13,
                              'I',  'H', 'D', 'R', 0,    0,    0,    1,    0,    0,    0, 1,
                              8,    6,   0,   0,   0,    0x1F, 0x15, 0xC4, 0x89, 0x80, 0, 0,
                              0,    'I', 'D', 'A', 'T',  0x78, 0x9C, 0,    0,    0,    0};
  Caps caps;
  ASSERT_EQ(device_->GetDeviceCaps(&caps), status::kOk);
  // Taken from the device, so the two width cases stay exactly one past the limit if the limit
  // changes.
  const uint32_t limit = caps.maxTextureWidth;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t width;  // asked for; kDefault: the image's
    Status want;
  } cases[] = {
      {"54 bytes claiming 23000 x 23000", header(23000, 23000, 24), kDefault, kInvalidData},
      {"header only, 64 x 64", header(64, 64, 24), kDefault, kInvalidData},
      {"header only, 64 x 64 top-down, 8 bits", header(64, -64, 8), kDefault, kInvalidData},
      {"one byte short", cut, kDefault, kInvalidData},
      {"PNG chunk longer than the file", png, kDefault, kInvalidData},
      {"wider than the device takes", whole(int(limit) + 1, 1), kDefault, status::kInvalidCall},
      {"asked wider than the device takes", whole(4, 4), limit + 1, status::kInvalidCall},
      {"whole", whole(64, 64), kDefault, status::kOk},
  };
  // The table separates two kinds of failure. Bytes that do not hold what they claim give
  // kInvalidData; a sound image that is too wide, or is asked to be, gives kInvalidCall. The final
  // whole image shows that the checks do not refuse good input.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TexturePtr t;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_.get(), c.bytes, c.width, kDefault, 1, 0,
                                                  kFormatUnknown, kPoolManaged, filter::kNone,
                                                  filter::kNone, 0, &t),
              c.want);
    // t is new in each pass, so a texture can be present only if this very call made it.
    EXPECT_EQ(bool(t), c.want == status::kOk);
  }
}

// A 2 x 1 strip of two squares in the z = 0 plane, facing -z, faces of three materials.
MeshData Strip() {
  MeshData d;
  // Vertices 2 and 3 form the edge at x = 1 and are shared by both squares, which the normals test
  // relies on.
  d.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 1, 0}, {2, 0, 0}};
  d.uvs = {{0, 1}, {0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 0}, {1, 1}};
  d.indices = {0, 1, 2, 3, 2, 4, 0, 2, 3, 3, 4, 5};
  // One attribute per face. Faces 0 and 2 make up the left square with attribute 2, faces 1 and 3
  // the right one with attribute 0. They alternate on purpose: drawing a subset in a single call
  // requires its faces to be gathered first.
  d.attributes = {2, 0, 2, 0};
  return d;
}

TEST_F(Cpu, MeshSubsetsDrawTheirOwnFaces) {
  MeshPtr mesh;
  ASSERT_EQ(Mesh::Create(device_.get(), Strip(), mesh_options::kManaged, &mesh), status::kOk);
  EXPECT_EQ(mesh->GetFVF(), uint32_t(fvf::kXyz | fvf::kTex1));
  EXPECT_EQ(mesh->GetNumFaces(), 4u);
  // Only attributes 0 and 2 occur. Attribute 1 lies between them but has no faces and must get no
  // entry.
  ASSERT_EQ(mesh->GetAttributeTable().size(), 2u);
  device_->BeginScene();
  ASSERT_EQ(mesh->DrawSubset(2), status::kOk);
  ASSERT_EQ(mesh->DrawSubset(0), status::kOk);
  ASSERT_EQ(mesh->DrawSubset(1), status::kOk);  // no such subset: nothing drawn
  ASSERT_EQ(log_->draws.size(), 2u);
  // The log keeps the order of the calls, so the first draw belongs to subset 2 even though subset
  // 0 has the lower number.
  const auto& faces2 = log_->draws[0];
  EXPECT_EQ(faces2.primitiveCount, 2u);
  // Faces 0 and 2 in their original order and winding. Gathering the faces must not renumber the
  // vertices or turn a triangle round.
  EXPECT_EQ(faces2.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(faces2.Position(2), (Vec3{1, 1, 0}));
  EXPECT_EQ(log_->draws[1].indices, (std::vector<uint16_t>{3, 2, 4, 3, 4, 5}));
}

TEST_F(Cpu, CloneAddsNormalsAndComputeNormalsSmoothsThem) {
  MeshData d = Strip();
  // Fold the right square up about x = 1 so the shared edge has two face normals.
  d.positions[4] = {1, 1, -1};
  d.positions[5] = {1, 0, -1};
  MeshPtr source, mesh;
  ASSERT_EQ(Mesh::Create(device_.get(), d, mesh_options::kSystemMem, &source), status::kOk);
  EXPECT_EQ(source->ComputeNormals(), status::kInvalidCall);  // no normals in this format
  // The clone changes the format as well as the pool: it makes room for normals, which
  // ComputeNormals needs and the source lacks.
  ASSERT_EQ(source->CloneToFormat(mesh_options::kManaged, fvf::kMesh, device_.get(), &mesh),
            status::kOk);
  // 274 is position 2 + normal 16 + one texture coordinate set 256.
  EXPECT_EQ(mesh->GetFVF(), 274u);
  ASSERT_EQ(D3DXComputeNormals(mesh.get(), nullptr), status::kOk);
  // Mirrors the vertex layout of the cloned format: 12 bytes of position, 12 of normal and 8 of
  // texture coordinates. The size assertion guards the cast of the raw buffer below.
  struct V {
    Vec3 p, n;
    Vec2 uv;
  };
  static_assert(sizeof(V) == 32);
  const V* v = reinterpret_cast<const V*>(mesh->vertexBuffer()->data());
  // Vertex 2 sums two normals (0, 0, -1) and one (-1, 0, 0) to (-1, 0, -2), whose length is the
  // square root of 5; dividing gives (-a, 0, -2a). Weighting by corner angle would fail here: both
  // squares meet that vertex with 90 degrees and would count equally.
  const float a = 1 / std::sqrt(5.0f);
  // Left square faces -z, the folded one -x. Vertex 2 is on two left faces and one right
  // face, vertex 3 on one left and two right: each face counts once.
  const Vec3 want[] = {{0, 0, -1},      {0, 0, -1}, {-a, 0, -2 * a},
                       {-2 * a, 0, -a}, {-1, 0, 0}, {-1, 0, 0}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(v[i].n.x, want[i].x, 1e-5f);
    EXPECT_NEAR(v[i].n.y, want[i].y, 1e-5f);
    EXPECT_NEAR(v[i].n.z, want[i].z, 1e-5f);
    // The texture coordinates must survive both the clone and the writing of normals next to them.
    EXPECT_EQ(v[i].uv.x, d.uvs[i].x);
  }
}

TEST_F(Cpu, MeshRejectsBadData) {
  MeshPtr mesh;
  MeshData d = Strip();
  // The strip has six vertices, so 5 is the highest valid index and 6 the first bad one.
  d.indices.back() = 6;  // out of range
  EXPECT_EQ(Mesh::Create(device_.get(), d, 0, &mesh), status::kInvalidCall);
  d = Strip();
  // Leaves three attributes for four faces; the counts must match.
  d.attributes.pop_back();
  EXPECT_EQ(Mesh::Create(device_.get(), d, 0, &mesh), status::kInvalidCall);
  EXPECT_FALSE(mesh);
}

TEST_F(Cpu, StateBlocksRecordCaptureAndApply) {
  TexturePtr atlas = Filled(2, 2, 0);
  // Recording sets nothing on the device.
  ASSERT_EQ(device_->BeginStateBlock(), status::kOk);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsZEnable, 0);
  device_->SetTexture(0, atlas.get());
  device_->SetTextureStageState(0, kTssMinFilter, kTexfPoint);
  uint32_t drawing = 0, saved = 0;
  ASSERT_EQ(device_->EndStateBlock(&drawing), status::kOk);
  // Records the same four states again, because a block captures only the states it was recorded
  // with. The values given here do not matter: CaptureStateBlock replaces them with the device's
  // own before this block is applied.
  device_->BeginStateBlock();
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsZEnable, 0);
  device_->SetTexture(0, atlas.get());
  device_->SetTextureStageState(0, kTssMinFilter, kTexfPoint);
  device_->EndStateBlock(&saved);
  EXPECT_NE(drawing, saved);
  // Depth testing is still on although both recordings turned it off, and no texture is bound: the
  // calls went into the blocks alone.
  EXPECT_EQ(device_->state().renderStates[kRsZEnable], 1u);
  EXPECT_EQ(device_->GetTexture(0), nullptr);

  // The caller's states, saved; the drawing states applied; the caller's restored.
  device_->SetRenderState(kRsZEnable, 1);
  device_->SetRenderState(kRsFogEnable, 1);  // not in the block: untouched throughout
  device_->SetTextureStageState(0, kTssMinFilter, kTexfLinear);
  // The capture has to come before the drawing block is applied; afterwards it would save the
  // drawing states, and the restore would change nothing.
  ASSERT_EQ(device_->CaptureStateBlock(saved), status::kOk);
  ASSERT_EQ(device_->ApplyStateBlock(drawing), status::kOk);
  EXPECT_EQ(device_->state().renderStates[kRsAlphaBlendEnable], 1u);
  EXPECT_EQ(device_->state().renderStates[kRsZEnable], 0u);
  EXPECT_EQ(device_->state().stageStates[0][kTssMinFilter], uint32_t(kTexfPoint));
  EXPECT_EQ(device_->GetTexture(0), atlas.get());
  ASSERT_EQ(device_->ApplyStateBlock(saved), status::kOk);
  EXPECT_EQ(device_->state().renderStates[kRsAlphaBlendEnable], 0u);
  EXPECT_EQ(device_->state().renderStates[kRsZEnable], 1u);
  EXPECT_EQ(device_->state().renderStates[kRsFogEnable], 1u);
  EXPECT_EQ(device_->state().stageStates[0][kTssMinFilter], uint32_t(kTexfLinear));
  // An empty texture slot is captured like any other value, so restoring unbinds the atlas again.
  EXPECT_EQ(device_->GetTexture(0), nullptr);
  EXPECT_EQ(device_->DeleteStateBlock(saved), status::kOk);
  // A deleted handle must be refused, not replayed.
  EXPECT_EQ(device_->ApplyStateBlock(saved), status::kInvalidCall);
}

TEST_F(Cpu, DrawsRecordStateAndVerticesAndNeedAScene) {
  struct V {
    float x, y, z, rhw;
    uint32_t c;
    float u, v;
  };
  const V quad[4] = {{0, 0, 0, 1, 0xFF0000FF, 0, 0},
                     {10, 0, 0, 1, 0xFF0000FF, 1, 0},
                     {10, 10, 0, 1, 0xFF0000FF, 1, 1},
                     {0, 10, 0, 1, 0xFF0000FF, 0, 1}};
  device_->SetVertexShader(fvf::kScreenColorTextured);
  // Everything but the scene is in place, so its absence alone causes the refusal. The count of
  // one draw further down shows that this attempt was not recorded.
  EXPECT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, quad, sizeof(V)), status::kInvalidCall);
  device_->BeginScene();
  const Matrix world = D3DXMatrixTranslation(1, 2, 3);
  device_->SetTransform(kTsWorld, world);
  device_->SetRenderState(kRsSrcBlend, kBlendSrcColor);
  device_->SetVertexShader(fvf::kScreenColorTextured);
  // A fan of two triangles uses 2 + 2 = 4 vertices, the whole array. The stride is the full size
  // of V, 28 bytes.
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, quad, sizeof(V)), status::kOk);
  device_->EndScene();
  ASSERT_EQ(log_->draws.size(), 1u);
  const auto& draw = log_->draws[0];
  EXPECT_EQ(draw.type, kPtTriangleFan);
  // 324 is transformed position 4 + diffuse colour 64 + one texture coordinate set 256.
  EXPECT_EQ(draw.format, 324u);
  EXPECT_EQ(draw.VertexCount(), 4u);
  EXPECT_EQ(draw.Position(2), (Vec3{10, 10, 0}));
  EXPECT_EQ(draw.state.world, world);
  EXPECT_EQ(draw.state.renderStates[kRsSrcBlend], uint32_t(kBlendSrcColor));
  // The test's single state change must be the only call of this name to reach the backend.
  EXPECT_EQ(log_->Count("SetRenderState"), 1);
}

TEST_F(Cpu, IndexedDrawsStayInsideTheirBuffers) {
  VertexBufferPtr vb;
  IndexBufferPtr ib;
  // Room for exactly four vertices of 24 bytes: four floats of transformed position and two of
  // texture coordinates.
  ASSERT_EQ(device_->CreateVertexBuffer(4 * 24, 0, fvf::kScreenTextured, kPoolManaged, &vb),
            status::kOk);
  ASSERT_EQ(device_->CreateIndexBuffer(12, 0, kFormatIndex16, kPoolManaged, &ib), status::kOk);
  uint8_t* p = nullptr;
  vb->Lock(0, 0, &p, 0);
  // Sets only x, to 0, 10, 20 and 30, so the x of a recorded position tells which vertex it came
  // from.
  for (int i = 0; i < 4; ++i) reinterpret_cast<float*>(p + i * 24)[0] = float(10 * i);
  vb->Unlock();
  ib->Lock(0, 0, &p, 0);
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 4};  // 4: one past the last vertex
  std::memcpy(p, indices, sizeof indices);
  ib->Unlock();
  device_->BeginScene();
  device_->SetVertexShader(fvf::kScreenTextured);
  device_->SetStreamSource(0, vb.get(), 24);
  device_->SetIndices(ib.get(), 0);
  // The last four arguments are lowest vertex, vertex count, first index and triangle count. One
  // triangle reads indices 0, 1 and 2.
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPtTriangleList, 0, 4, 0, 1), status::kOk);
  // The second triangle brings in index 4, while the vertices end at 3.
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPtTriangleList, 0, 4, 0, 2), status::kInvalidCall);
  // Starting at index 3, two triangles need indices 3 to 8, but the buffer holds six.
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPtTriangleList, 0, 4, 3, 2), status::kInvalidCall);
  // No primitives at the end of the buffer: refused without reading past it (ASan build).
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPtTriangleList, 0, 4, 6, 0), status::kInvalidCall);
  EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType(99), 0, 4, 6, 1), status::kInvalidCall);
  device_->SetIndices(ib.get(), 1);  // base vertex moves every index up
  // With base 1 the indices 0, 1, 2 reach vertices 1, 2, 3, just inside the buffer.
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPtTriangleList, 0, 3, 0, 1), status::kOk);
  // Index 2 plus base 2 is one past the last vertex; index 2 plus base 1 is the last.
  device_->SetIndices(ib.get(), 2);
  // The stated range looks fine: base 2 plus two vertices ends at 4. Only reading the indices
  // themselves shows that vertex 4 would be used.
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPtTriangleList, 0, 2, 0, 1), status::kInvalidCall);
  // Only the draws the device accepted reached the backend.
  EXPECT_EQ(log_->Count("DrawIndexedPrimitive"), 2);
  EXPECT_EQ(log_->draws.size(), 2u);
  EXPECT_EQ(log_->draws[0].Position(1).x, 10.0f);
  // Index 0 resolves to vertex 1, with x = 10, so the recorded positions already include the base
  // vertex.
  EXPECT_EQ(log_->draws[1].Position(0).x, 10.0f);
}

TEST_F(Cpu, DrawsFromAStreamEndAtItsLastVertex) {
  VertexBufferPtr vb;
  ASSERT_EQ(device_->CreateVertexBuffer(4 * 24, 0, fvf::kScreenTextured, kPoolManaged, &vb),
            status::kOk);
  device_->BeginScene();
  device_->SetVertexShader(fvf::kScreenTextured);
  device_->SetStreamSource(0, vb.get(), 24);
  EXPECT_EQ(device_->DrawPrimitive(kPtTriangleStrip, 0, 2), status::kOk);  // vertices 0..3
  EXPECT_EQ(device_->DrawPrimitive(kPtTriangleList, 1, 1), status::kOk);   // 1..3
  // A list triangle starting at vertex 2 needs vertices 2 to 4, one too many.
  EXPECT_EQ(device_->DrawPrimitive(kPtTriangleList, 2, 1), status::kInvalidCall);
  // A strip of n triangles uses n + 2 vertices, here five of the four available.
  EXPECT_EQ(device_->DrawPrimitive(kPtTriangleStrip, 0, 3), status::kInvalidCall);
  EXPECT_EQ(log_->Count("DrawPrimitive"), 2);
  EXPECT_EQ(log_->draws.size(), 2u);
}

TEST_F(Cpu, SpriteDrawsOnePixelAlignedQuadAndRestoresStates) {
  const TexturePtr t = Filled(32, 16, 0xFF000000);
  SpritePtr sprite;
  ASSERT_EQ(D3DXCreateSprite(device_.get(), &sprite), status::kOk);
  device_->BeginScene();
  // Both states are switched on so that the checks at the end can tell whether the sprite left
  // them changed.
  device_->SetRenderState(kRsLighting, 1);
  device_->SetRenderState(kRsZEnable, 1);
  const Vec2 at{100, 40};
  ASSERT_EQ(sprite->Draw(t.get(), nullptr, nullptr, nullptr, 0, &at, 0x80FFFFFF), status::kOk);
  ASSERT_EQ(log_->draws.size(), 1u);
  const auto& draw = log_->draws[0];
  // The corners lie half a pixel up and left of the requested place, which lines texels up with
  // pixel centres. The opposite corner is 100 + 32 - 0.5 = 131.5 and 40 + 16 - 0.5 = 55.5.
  EXPECT_EQ(draw.Position(0), (Vec3{99.5f, 39.5f, 0}));
  EXPECT_EQ(draw.Position(2), (Vec3{131.5f, 55.5f, 0}));
  EXPECT_EQ(draw.state.renderStates[kRsAlphaBlendEnable], 1u);
  EXPECT_EQ(draw.state.renderStates[kRsSrcBlend], uint32_t(kBlendSrcAlpha));
  EXPECT_EQ(draw.state.stageStates[0][kTssAlphaOp], uint32_t(kTopModulate));
  // The record keeps the state as it was at the draw, so the texture is seen here although the
  // device has none bound once Draw returns.
  EXPECT_EQ(draw.state.textures[0].get(), t.get());
  EXPECT_EQ(device_->state().renderStates[kRsLighting], 1u);
  EXPECT_EQ(device_->state().renderStates[kRsZEnable], 1u);
  EXPECT_EQ(device_->GetTexture(0), nullptr);
}

TEST_F(Cpu, ResetKeepsResourcesAndRestoresDefaultStates) {
  const TexturePtr t = Filled(4, 4, 0xFF000000);
  // Moved away from its default of 1, so finding 1 after the reset proves that the states were set
  // anew.
  device_->SetRenderState(kRsLighting, 0);
  PresentParameters pp = test_devices::Windowed(
      {.width = 320, .height = 200, .format = kFormatX8R8G8B8, .depth = false});
  ASSERT_EQ(device_->Reset(&pp), status::kOk);
  EXPECT_EQ(device_->state().renderStates[kRsLighting], 1u);
  Viewport vp;
  device_->GetViewport(&vp);
  EXPECT_EQ(vp.width, 320u);
  // Row 3, column 3 gives 3 * 1000 + 3 = 3003: the managed texture kept its pixels and needs no
  // reloading.
  EXPECT_EQ(t->PixelArgb(3, 3), 0xFF000000u + 3003);
  EXPECT_EQ(log_->resets, 1);
}

}  // namespace
