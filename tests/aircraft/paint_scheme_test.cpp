// SPDX-License-Identifier: GPL-3.0-or-later
// Paint scheme sheets: what is saved opens pixel for pixel, sheets an image program rewrote
// still open, and hostile files are refused with their reason, leaving the paint alone.
#include "aircraft/paint_scheme.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "shell/graphics/graphics.h"

namespace {

using scheme::PaintScheme;

// Flat panels and a few stray pixels per surface, and each surface its own colours.
PaintScheme SampleScheme() {
  // The seed is fixed, so each call builds the same scheme and two calls can be compared.
  PaintScheme s;
  std::mt19937 random(3);
  for (int i = 0; i < kSurfaceCount; ++i) {
    const int size = SurfaceSize(i).value;
    // Surface 0 is black and surface 1 is 0xFF1F2F3F. For surface 8 the product is 0xF979F8, which
    // still fits in 24 bits, so the alpha byte stays 0xFF.
    s.surfaces[i].assign(size_t(size) * size, 0xFF000000u | uint32_t(i) * 0x1F2F3Fu);
    for (int y = 0; y < size; ++y)
      for (int x = size / 2; x < size; ++x) s.surfaces[i][size_t(y) * size + x] = 0xFFFF8000u + i;
    // Up to 50 pixels per surface, as a position may come up twice. The alpha is forced to 0xFF,
    // since a sheet is opened with opaque pixels and an exact comparison would fail otherwise.
    for (int k = 0; k < 50; ++k)
      s.surfaces[i][random() % s.surfaces[i].size()] = 0xFF000000u | random();
    // Surface 0 gets model 1 and trim 0, surface 1 gets model 2 and trim 1. The edited notes in
    // the hostile sheet test search for these values, so changing them here breaks the
    // replacements there.
    s.origin[i] = {1 + i % 8, i % scheme::kTrimCount};
  }
  return s;
}

// The sheet as an image program might save it: any colour type and depth, interlaced or
// not, with or without text chunks. The pixels come from the sheet decoded from `png`.
struct Rewrite {
  // With the defaults a Rewrite is a plain 8-bit RGB sheet of the right size without texts. The
  // test cases fill the fields by position, so their order matters and a new field belongs at the
  // end.
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlace = false;
  std::vector<std::pair<std::string, std::string>> texts;
  // With another size, Sheet crops the surfaces or leaves grey where the picture reaches beyond
  // them.
  uint32_t width = scheme::kSheetWidth, height = scheme::kSheetHeight;
};

// libpng's long jump comes back here; the callers own everything with a destructor.
bool WritePngRows(const Rewrite& how, png_bytep* rows, png_text* texts, int textCount,
                  std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 on the direct call, so writing goes on below. On an error libpng jumps back
  // here with a nonzero value, and the structures are freed before reporting failure.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(
      png, out,
      [](png_structp p, png_bytep d, png_size_t n) {
        // The io pointer is the `out` vector handed to png_set_write_fn. The lambda captures
        // nothing, as it has to convert to a plain C function pointer.
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, how.width, how.height, how.bitDepth, how.colorType,
               how.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The texts must be set before png_write_info, which writes them ahead of the pixels.
  if (textCount > 0) png_set_text(png, info, texts, textCount);
  png_write_info(png, info);
  // Takes the whole picture at once and runs the Adam7 passes itself, so interlaced sheets need no
  // loop here.
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const Rewrite& how, uint8_t* data, size_t rowBytes, std::vector<uint8_t>* out) {
  // The vectors live here and not in WritePngRows, because a long jump out of libpng would skip
  // their destructors there. The entries start zeroed, so the fields not set below are null or 0.
  std::vector<png_text> texts(how.texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    // Entries at even places are written as tEXt and those at odd places as iTXt. Notes that
    // follow a comment are therefore at index 1 and come out as iTXt, while notes on their own are
    // tEXt.
    texts[i].compression = i % 2 ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
    // libpng's field is not const, hence the cast. The strings belong to `how`, which outlives the
    // write.
    texts[i].key = const_cast<char*>(how.texts[i].first.c_str());
    texts[i].text = const_cast<char*>(how.texts[i].second.c_str());
    texts[i].text_length = how.texts[i].second.size();
  }
  std::vector<png_bytep> rows(how.height);
  // The rows point into `data` without a copy, so they must lie exactly rowBytes apart, with no
  // padding.
  for (uint32_t y = 0; y < how.height; ++y) rows[y] = data + y * rowBytes;
  return WritePngRows(how, rows.data(), texts.data(), int(texts.size()), out);
}

std::vector<uint8_t> Sheet(const PaintScheme& s, const Rewrite& how) {
  // The sheet's RGB pixels, from the program's own encoder's layout.
  std::vector<uint32_t> argb(size_t(how.width) * how.height, 0xFF808080u);
  for (int i = 0; i < kSurfaceCount; ++i) {
    // Copies each surface to its place on the sheet; what no surface covers stays grey.
    const scheme::SheetRect r = scheme::SurfaceRect(i);
    for (int y = 0; y < r.size; ++y)
      for (int x = 0; x < r.size; ++x)
        if (uint32_t(r.x + x) < how.width && uint32_t(r.y + y) < how.height)
          argb[size_t(r.y + y) * how.width + r.x + x] = s.surfaces[i][size_t(y) * r.size + x];
  }
  // Only RGB and RGBA are laid out here; any other colour type would be filled as three channels.
  const int channels = how.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
  const int bytesPer = how.bitDepth / 8;
  std::vector<uint8_t> data(size_t(how.width) * how.height * channels * bytesPer);
  for (size_t p = 0; p < argb.size(); ++p) {
    // PNG stores red, green, blue, alpha. The alpha of 0x7F is deliberately not opaque, so an RGBA
    // sheet shows whether decoding really drops it.
    const uint8_t c[4] = {uint8_t(argb[p] >> 16), uint8_t(argb[p] >> 8), uint8_t(argb[p]), 0x7F};
    // At 16 bits the byte is repeated in both halves, 0x80 becoming 0x8080. That makes the byte
    // order irrelevant and brings back exactly 0x80 when the sample is reduced to 8 bits.
    for (int k = 0; k < channels; ++k)
      for (int b = 0; b < bytesPer; ++b) data[(p * channels + k) * bytesPer + b] = c[k];
  }
  std::vector<uint8_t> out;
  // A failed write gives an empty vector, which the decoder refuses, so the calling test fails
  // instead of passing on half a file.
  if (!WritePng(how, data.data(), size_t(how.width) * channels * bytesPer, &out)) return {};
  return out;
}

// A scheme that differs from anything decoded: a refused decode must leave it so.
PaintScheme Sentinel() {
  PaintScheme s;
  // A surface of a single pixel cannot come from a sheet, where the smallest surface is 128 x 128.
  s.surfaces[0] = {0xDEADBEEFu};
  s.hasNotes = false;
  s.origin[4] = {7, 3};
  return s;
}

bool SameScheme(const PaintScheme& a, const PaintScheme& b) {
  return a.surfaces == b.surfaces && a.hasNotes == b.hasNotes && a.origin == b.origin;
}

TEST(PaintScheme, SavedThenOpenedIsPixelIdenticalWithItsNotes) {
  const PaintScheme saved = SampleScheme();
  const std::vector<uint8_t> png = scheme::EncodeScheme(saved);
  ASSERT_FALSE(png.empty());
  PaintScheme opened;
  std::string reason;
  ASSERT_TRUE(scheme::DecodeScheme(png, &opened, &reason)) << reason;
  EXPECT_TRUE(opened.hasNotes);
  // Origins travel in the notes, not in the pixels, so this checks the text part of the file.
  EXPECT_EQ(opened.origin, saved.origin);
  for (int i = 0; i < kSurfaceCount; ++i) EXPECT_EQ(opened.surfaces[i], saved.surfaces[i]) << i;

  // Any PNG reader sees the sheet: the picture is the surfaces at their documented places.
  int w = 0, h = 0;
  {
    // Reads the file with libpng's simplified interface, independently of the program's decoder.
    // The version field has to be set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    w = int(image.width);
    h = int(image.height);
    // Bytes in the order B, G, R, A read as a little-endian uint32_t give 0xAARRGGBB, the layout
    // the surfaces use.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(w) * h);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    const scheme::SheetRect lsb = scheme::SurfaceRect(LSB);
    // LSB is 128 pixels wide and high, so 640 + 128 = 768 and 384 + 128 = 512: it fills the bottom
    // right corner of the sheet.
    EXPECT_EQ(lsb.x, 640);
    EXPECT_EQ(lsb.y, 384);
    // Row 3, column 100 of the surface is pixel (740, 387) of the sheet.
    EXPECT_EQ(pixels[size_t(lsb.y + 3) * w + lsb.x + 100], saved.surfaces[LSB][3 * 128 + 100]);
  }
  EXPECT_EQ(w, 768);
  EXPECT_EQ(h, 512);
}

// What image programs do to a sheet: other pixel formats, interlacing, text chunks dropped or
// added. The pixels open the same (alpha dropped), the notes when they survived.
TEST(PaintScheme, SheetsRewrittenByImageProgramsOpen) {
  const PaintScheme saved = SampleScheme();
  const std::string notes = scheme::BuildNotes(saved);
  struct Case {
    const char* what;
    Rewrite how;
    bool notesKept;
  };
  const Case cases[] = {
      {"RGB, notes dropped", {}, false},
      {"RGBA, notes dropped", {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}}, false},
      {"16-bit RGB with notes",
       {PNG_COLOR_TYPE_RGB, 16, false, {{"Wingloft paint scheme", notes}}},
       true},
      {"interlaced, a comment", {PNG_COLOR_TYPE_RGB, 8, true, {{"Comment", "GIMP"}}}, false},
      {"notes as iTXt after a comment",
       {PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {{"Comment", "x"}, {"Wingloft paint scheme", notes}}},
       true},
  };
  for (const Case& c : cases) {
    PaintScheme opened;
    std::string reason;
    ASSERT_TRUE(scheme::DecodeScheme(Sheet(saved, c.how), &opened, &reason))
        << c.what << ": " << reason;
    EXPECT_EQ(opened.hasNotes, c.notesKept) << c.what;
    // Without the notes the origins are unknown, so they are compared only where the text
    // survived.
    if (c.notesKept) {
      EXPECT_EQ(opened.origin, saved.origin) << c.what;
    }
    for (int i = 0; i < kSurfaceCount; ++i)
      for (size_t p = 0; p < saved.surfaces[i].size(); ++p)
        ASSERT_EQ(opened.surfaces[i][p], saved.surfaces[i][p] | 0xFF000000u) << c.what << " " << i;
  }
}

TEST(PaintScheme, HostileSheetsAreRefusedWithTheirReason) {
  // Each case below spoils one thing in an otherwise good sheet or text, so that the reason can be
  // tied to that one fault.
  const PaintScheme saved = SampleScheme();
  const std::vector<uint8_t> good = scheme::EncodeScheme(saved);
  const std::string notes = scheme::BuildNotes(saved);
  // Stores the text under the keyword the decoder looks for, in a sheet whose pixels are good.
  const auto withNotes = [&](std::string text) {
    return Sheet(saved,
                 {PNG_COLOR_TYPE_RGB, 8, false, {{"Wingloft paint scheme", std::move(text)}}});
  };
  // Only the first match is changed, so "trim 1\n" hits the RWT line. `from` has to occur in the
  // notes, as replace throws when find returns npos.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = notes;
    t.replace(t.find(from), from.size(), to);
    return withNotes(t);
  };
  std::vector<uint8_t> hugeDims = good;
  // Byte 16 is the top byte of the width, after 8 bytes of signature, 4 of length and 4 of chunk
  // type. 768 is 0x300, so the width becomes 0x7F000300 = 2130707200, the number in the expected
  // reason.
  hugeDims[16] = 0x7F;  // width 2 Gi pixels; the CRC is wrong too, but the size comes first
  std::vector<uint8_t> badData = good;
  badData[good.size() / 2] ^= 0x55;
  // A chunk that states 750 MB in a file of a few dozen bytes: refused, never allocated.
  std::vector<uint8_t> hugeChunk(good.begin(), good.begin() + 33);
  // The first 33 bytes are the signature (8) and the whole header chunk (25). The length that
  // follows is 0x2D0000E8 = 754974952, with just four bytes of data behind it.
  const uint8_t hugeHeader[] = {0x2D, 0x00, 0x00, 0xE8, 't', 'E', 'X', 't', 'a', 'b', 'c', 'd'};
  hugeChunk.resize(33 + sizeof hugeHeader);
  std::memcpy(&hugeChunk[33], hugeHeader, sizeof hugeHeader);
  std::vector<uint8_t> noHeader = good;
  // Byte 12 is the first letter of the header chunk's type, so the first chunk is no longer IHDR.
  noHeader[12] = 'X';
  std::vector<uint32_t> small(256 * 256, 0xFF00FF00u);
  const std::vector<uint8_t> squarePng = gfx::EncodePng(small.data(), 256, 256);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "it is not a PNG image"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "it is not a PNG image"},
      {"signature only", {good.begin(), good.begin() + 8}, "it is cut short"},
      {"cut in half", {good.begin(), good.begin() + good.size() / 2}, "it is cut short"},
      {"no header chunk", noHeader, "no header"},
      {"a chunk longer than the file", hugeChunk, "it is cut short"},
      {"a 256 x 256 picture", squarePng, "it is 256 x 256 pixels; a paint scheme is 768 x 512"},
      {"huge dimensions", hugeDims, "it is 2130707200 x 512 pixels"},
      {"damaged image data", badData, "it is a damaged PNG image"},
      {"notes of a newer version", replaced("version 1", "version 2"),
       "it was saved by a newer Wingloft (paint scheme version 2)"},
      {"notes of another format", replaced("wingloft-paint-scheme", "livery"), "notes are damaged"},
      {"no such model", replaced("FSE model 1", "FSE model 9"), "no such model or trim for FSE"},
      {"no such trim", replaced("trim 1\n", "trim 99\n"), "no such model or trim for RWT"},
      {"a surface missing", replaced("LSB model", "LSX model"), "unknown line"},
      {"a surface twice", replaced("LSB model", "FSE model"), "FSE given twice"},
      {"notes without a version", replaced("version 1\n", ""), "no format or version"},
      {"notes too long", withNotes(notes + std::string(5000, '\n')), "too long"},
      {"junk after a line", replaced("trim 0\n", "trim 0 extra\n"), "bad line for FSE"},
  };
  for (const Case& c : cases) {
    // A fresh sentinel for each case, so a partial write to the output cannot be hidden by an
    // earlier one.
    PaintScheme out = Sentinel();
    std::string reason;
    EXPECT_FALSE(scheme::DecodeScheme(c.bytes, &out, &reason)) << c.what;
    // The expected text needs only to be part of the reason, so the wording around it may change.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    EXPECT_TRUE(SameScheme(out, Sentinel())) << c.what;
  }
}

class SchemeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("wingloft-scheme-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // With an error code remove_all does not throw for a file system error, so a failed clean-up
    // does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

TEST_F(SchemeFiles, WrittenFilesOpenAndAFailedWriteKeepsTheOld) {
  const PaintScheme saved = SampleScheme();
  std::string reason;
  ASSERT_TRUE(scheme::WriteSchemeFile(Path("a.png"), saved, &reason)) << reason;
  PaintScheme opened;
  ASSERT_TRUE(scheme::ReadSchemeFile(Path("a.png"), &opened, &reason)) << reason;
  // SameScheme compares hasNotes as well, so the sample must leave it true, as a scheme read with
  // its notes has it.
  EXPECT_TRUE(SameScheme(opened, saved));

  EXPECT_FALSE(scheme::WriteSchemeFile(Path("no/such/folder.png"), saved, &reason));
  EXPECT_NE(reason.find("cannot be created"), std::string::npos) << reason;
  PaintScheme wrong = saved;
  // One pixel short, so the surface no longer has its size and the write must fail. Reading a.png
  // again below proves the earlier file was not touched.
  wrong.surfaces[RSB].pop_back();
  EXPECT_FALSE(scheme::WriteSchemeFile(Path("a.png"), wrong, &reason));
  ASSERT_TRUE(scheme::ReadSchemeFile(Path("a.png"), &opened, &reason)) << reason;
  EXPECT_TRUE(SameScheme(opened, saved));
}

TEST_F(SchemeFiles, FilesThatAreNoSheetAreRefusedByKindAndSize) {
  std::filesystem::create_directories(Path("folder.png"));
  { std::ofstream(Path("empty.png")); }
  { std::ofstream big(Path("big.png")); }
  // One byte over the limit. Growing the file this way writes no data, so the test stays quick.
  std::filesystem::resize_file(Path("big.png"), scheme::kMaxFileBytes + 1);
  // Opening a pipe for reading normally waits for a writer. A reader that did not allow for this
  // would hang the test here instead of failing it.
  ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.png", "it cannot be opened (No such file or directory)"},
      {"folder.png", "it is a folder, not a file"},
      {"empty.png", "it is empty"},
      {"big.png", "it is larger than 16 MiB"},
      {"pipe.png", "it is not a regular file"},
  };
  for (const Case& c : cases) {
    PaintScheme out = Sentinel();
    std::string reason;
    EXPECT_FALSE(scheme::ReadSchemeFile(Path(c.name), &out, &reason)) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    EXPECT_TRUE(SameScheme(out, Sentinel())) << c.name;
  }
}

}  // namespace
