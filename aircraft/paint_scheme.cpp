// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/paint_scheme.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "shell/files/file_replace.h"

namespace scheme {
namespace {

// Packs the painted surfaces of a plane into one PNG sheet and takes them out again, with a text
// chunk of notes naming the model and trim behind each surface. Saving runs from WriteSchemeFile
// through EncodeScheme and EncodeRgb to files::ReplaceFile; loading runs from ReadSchemeFile
// through DecodeScheme to DecodeRgba and ParseNotes. Both directions place pixels by this one
// table of x, y and size, so moving an entry would scramble sheets already saved. libpng works on
// memory, and its callbacks share a PngIo. Loading fills *out only once everything has passed; a
// failure puts a phrase in *reason instead.
constexpr std::array<SheetRect, kSurfaceCount> kRects = {{
    {0, 0, 256},
    {256, 0, 256},
    {512, 0, 256},
    {0, 256, 256},
    {256, 256, 256},
    {512, 256, 128},
    {640, 256, 128},
    {512, 384, 128},
    {640, 384, 128},
}};

// Ancillary chunks (text, colour profiles) are small; a larger one is refused, not allocated.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
// Also the size of the buffer DecodeScheme provides, so DecodeRgba may copy no more than this.
constexpr size_t kMaxNotesBytes = 4096;

// PNG stores its integers high byte first: 00 00 03 00 reads as 768. The bytes are widened before
// shifting, since a shift by 24 in plain int could reach the sign bit.
uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// libpng reports errors by a long jump back to the function that set it up; these frames hold
// only plain data, and everything with a destructor belongs to the caller.
struct PngIo {
  // Borrowed from the caller, who must keep the bytes alive while decoding.
  std::span<const uint8_t> bytes;
  // Stays at or below bytes.size(), which keeps the subtraction in ReadFromMemory from wrapping.
  size_t position = 0;
  // Tells DecodeScheme that the input ran out, as opposed to being damaged.
  bool cutShort = false;
  char message[160] = {};
  std::vector<uint8_t>* out = nullptr;  // for writing
};

// libpng requires that this handler does not return. The message is copied first because it may
// sit in a stack frame that the jump abandons; the jump then lands at the setjmp in DecodeRgba or
// EncodeRgb.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  std::snprintf(io->message, sizeof io->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

// Takes the place of libpng's default, which prints to stderr. Decoding carries on after a
// warning.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  // Compares with what is left, because position + length could wrap. The flag is set before
  // png_error, which does not come back.
  if (io->bytes.size() - io->position < length) {
    io->cutShort = true;
    png_error(png, "cut short");
  }
  std::memcpy(data, io->bytes.data() + io->position, length);
  io->position += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  io->out->insert(io->out->end(), data, data + length);
}

// Needed although memory has nothing to flush: given a null flush function, libpng would use its
// default, which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

// Decodes the sheet's pixels as RGBA rows into `rgba` (sized by the caller) and copies the
// notes chunk, if any, into `notes` (also pre-sized). False on any libpng error.
bool DecodeRgba(PngIo* io, png_bytep* rows, char* notes, size_t* notesLength, bool* hasNotes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, io, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Reached a second time, with a nonzero value, when OnPngError jumps. Both libpng structs are
  // freed here, so later steps need no cleanup of their own.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, io, ReadFromMemory);
  // Only an upper bound; DecodeScheme has already required the exact size.
  png_set_user_limits(png, kSheetWidth, kSheetHeight);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, 64);
  png_read_info(png, info);

  const int colorType = png_get_color_type(png, info);
  // These transformations bring palette, low-depth, 16-bit and gray images to 8-bit colour
  // samples, so that one pixel loop in DecodeScheme serves them all.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Images without alpha get an opaque fourth byte. Those with an alpha channel or a tRNS chunk
  // have four samples after the expansion, and a filler is not wanted there.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The caller's rows hold four bytes a pixel; a wider layout would write past them.
  if (png_get_rowbytes(png, info) != size_t(kSheetWidth) * 4)
    png_error(png, "unexpected pixel layout");
  png_read_image(png, rows);
  // Reads on to the end chunk, so notes stored after the pixels are found as well.
  png_read_end(png, info);

  *hasNotes = false;
  png_textp text = nullptr;
  const int count = png_get_text(png, info, &text, nullptr);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(text[i].key, kSchemeKeyword) != 0) continue;
    // For the iTXt kinds libpng gives the length in itxt_length and leaves text_length at 0.
    const size_t length = text[i].compression == PNG_ITXT_COMPRESSION_NONE ||
                                  text[i].compression == PNG_ITXT_COMPRESSION_zTXt
                              ? text[i].itxt_length
                              : text[i].text_length;
    *hasNotes = true;
    *notesLength = length;
    // The length is reported even when the text is too long to copy, so DecodeScheme can refuse it
    // instead of parsing a cut text. The copy must precede the destroy call below, which frees the
    // text.
    if (length <= kMaxNotesBytes && text[i].text) std::memcpy(notes, text[i].text, length);
    break;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool EncodeRgb(PngIo* io, png_bytep* rows, const char* notes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, io, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, io, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, kSheetWidth, kSheetHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Before the image data, so that a reader finds the notes without decoding the pixels.
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  // png_text has no const fields; png_set_text makes its own copy of the strings.
  text.key = const_cast<char*>(kSchemeKeyword);
  text.text = const_cast<char*>(notes);
  text.text_length = std::strlen(notes);
  png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Guards the pixel loop in EncodeScheme, which indexes by rectangle: 65,536 pixels for a size of
// 256 and 16,384 for 128.
bool SurfacesHaveSizes(const PaintScheme& s) {
  for (int i = 0; i < kSurfaceCount; ++i)
    if (s.surfaces[i].size() != size_t(kRects[i].size) * kRects[i].size) return false;
  return true;
}

// Closes the file on whichever return ReadSchemeFile takes; a negative value from a failed open is
// left alone.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

// An invalid surface gives a rectangle of size 0, over which a pixel loop does nothing.
SheetRect SurfaceRect(int surface) {
  return IsValidSurface(surface) ? kRects[surface] : SheetRect{0, 0, 0};
}

bool SurfaceMatches(const PaintScheme& scheme, int surface, const std::array<int, 3>& models) {
  if (!IsValidSurface(surface)) return false;
  // Without notes the origin is unknown, and the surface counts as matching whatever the models
  // are. `models` is indexed by PartGroup: fuselage, wing, stab.
  return !scheme.hasNotes ||
         scheme.origin[surface].model == models[int(SurfaceGroup(surface).value)];
}

// Lists groups in the order fuselage, wing, stab. It reads the names' values without testing for
// errors, so the origins and `models` must hold valid model numbers.
std::vector<std::string> DifferingParts(const PaintScheme& scheme,
                                        const std::array<int, 3>& models) {
  static constexpr const char* kGroupNames[] = {"fuselage", "wing", "stab"};
  std::vector<std::string> parts;
  for (int g = 0; g < 3; ++g)
    for (int s = 0; s < kSurfaceCount; ++s) {
      if (int(SurfaceGroup(s).value) != g || SurfaceMatches(scheme, s, models)) continue;
      parts.push_back(std::string(kGroupNames[g]) + " (painted on the " +
                      ModelDisplayName(scheme.origin[s].model).value + "'s, this one is the " +
                      ModelDisplayName(models[g]).value + "'s)");
      // One entry per group: a wing with four mismatched surfaces is named once, by the model of
      // the first.
      break;
    }
  return parts;
}

// Writes what ParseNotes reads: a format line, a version line and one line per surface, such as
// "RWT model 3 trim 2". The two must change together.
std::string BuildNotes(const PaintScheme& scheme) {
  std::string s =
      std::string("format ") + kFormatName + "\nversion " + std::to_string(kFormatVersion) + "\n";
  for (int i = 0; i < kSurfaceCount; ++i)
    s += SurfaceCode(i).value + " model " + std::to_string(scheme.origin[i].model) + " trim " +
         std::to_string(scheme.origin[i].trim) + "\n";
  return s;
}

bool ParseNotes(const std::string& text, std::array<SurfaceOrigin, kSurfaceCount>* out,
                std::string* reason) {
  std::istringstream lines(text);
  std::string line;
  std::array<SurfaceOrigin, kSurfaceCount> origin{};
  std::array<bool, kSurfaceCount> seen{};
  bool format = false, version = false;
  // Returns false so that a failed check can set the reason and leave in one statement.
  const auto damaged = [&](const std::string& why) {
    *reason = "its paint scheme notes are damaged (" + why + ")";
    return false;
  };
  while (std::getline(lines, line)) {
    // getline strips only the newline, so text with CRLF endings would otherwise keep a stray
    // character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string first, second, extra;
    words >> first;
    if (first == "format") {
      // Reading `extra` succeeds only if a word is left over, which makes the line invalid.
      if (!(words >> second) || second != kFormatName || (words >> extra))
        return damaged("not a " + std::string(kFormatName));
      format = true;
      continue;
    }
    if (first == "version") {
      int v = 0;
      if (!(words >> v) || (words >> extra) || v < 1) return damaged("bad version");
      // Checked as soon as the line is read. BuildNotes puts the version ahead of the surfaces, so
      // lines of a newer format are not first reported as damage.
      if (v > kFormatVersion) {
        *reason =
            "it was saved by a newer Wingloft (paint scheme version " + std::to_string(v) + ")";
        return false;
      }
      version = true;
      continue;
    }
    int surface = -1;
    for (int i = 0; i < kSurfaceCount; ++i)
      if (first == SurfaceCode(i).value) surface = i;
    // Quotes at most 40 characters, since a line can be nearly as long as the whole notes.
    if (surface < 0) return damaged("unknown line \"" + line.substr(0, 40) + "\"");
    std::string modelWord, trimWord;
    int model = 0, trim = -1;
    if (!(words >> modelWord >> model >> trimWord >> trim) || modelWord != "model" ||
        trimWord != "trim" || (words >> extra))
      return damaged("bad line for " + first);
    // DifferingParts later relies on the model being in range.
    if (!IsValidModel(model) || trim < 0 || trim >= kTrimCount)
      return damaged("no such model or trim for " + first);
    // A repeat is refused, not allowed to overwrite the earlier line.
    if (seen[surface]) return damaged(first + " given twice");
    seen[surface] = true;
    origin[surface] = {model, trim};
  }
  // Tested after the loop because the lines may come in any order.
  if (!format || !version) return damaged("no format or version");
  for (int i = 0; i < kSurfaceCount; ++i)
    if (!seen[i]) return damaged(SurfaceCode(i).value + " missing");
  *out = origin;
  return true;
}

// An empty result means failure: a surface has the wrong number of pixels or libpng reported an
// error.
std::vector<uint8_t> EncodeScheme(const PaintScheme& scheme) {
  if (!SurfacesHaveSizes(scheme)) return {};
  std::vector<uint8_t> rgb(size_t(kSheetWidth) * kSheetHeight * 3);
  for (int s = 0; s < kSurfaceCount; ++s) {
    const SheetRect r = kRects[s];
    for (int y = 0; y < r.size; ++y)
      for (int x = 0; x < r.size; ++x) {
        const uint32_t p = scheme.surfaces[s][size_t(y) * r.size + x];
        // Surface pixel (1, 2) of RST, whose rectangle starts at (512, 256), lands at sheet column
        // 513, row 258. The alpha byte of the pixel is dropped.
        uint8_t* d = &rgb[(size_t(r.y + y) * kSheetWidth + r.x + x) * 3];
        d[0] = uint8_t(p >> 16);
        d[1] = uint8_t(p >> 8);
        d[2] = uint8_t(p);
      }
  }
  std::vector<png_bytep> rows(kSheetHeight);
  for (int y = 0; y < kSheetHeight; ++y) rows[y] = &rgb[size_t(y) * kSheetWidth * 3];
  const std::string notes = BuildNotes(scheme);
  std::vector<uint8_t> png;
  PngIo io;
  io.out = &png;
  if (!EncodeRgb(&io, rows.data(), notes.c_str())) return {};
  return png;
}

bool DecodeScheme(std::span<const uint8_t> bytes, PaintScheme* out, std::string* reason) {
  // The signature and the header are checked before libpng decodes anything: the header
  // chunk comes first, at a fixed place.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    *reason = "it is not a PNG image";
    return false;
  }
  // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, checksum 4).
  // Past this test the fixed offsets read below are in range.
  if (bytes.size() < 33) {
    *reason = "it is cut short";
    return false;
  }
  if (BigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) {
    *reason = "it is a damaged PNG image (no header)";
    return false;
  }
  // Every chunk must fit in the file: libpng allocates a chunk's stated length before reading
  // it, so a stated 700 MB in a 200-byte file would be allocated.
  for (size_t at = 8;;) {
    // A chunk without data still takes 12 bytes for length, type and checksum. `at` cannot pass
    // the end, as the length test below bounds the step, so the subtraction does not wrap.
    if (bytes.size() - at < 12) {
      *reason = "it is cut short";
      return false;
    }
    const uint32_t length = BigEndian32(&bytes[at]);
    if (length > bytes.size() - at - 12) {
      *reason = "it is cut short";
      return false;
    }
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) break;
    // From the header chunk at 8 with length 13, the next chunk is at 8 + 12 + 13 = 33.
    at += 12 + size_t(length);
  }
  const uint32_t width = BigEndian32(&bytes[16]), height = BigEndian32(&bytes[20]);
  if (width != uint32_t(kSheetWidth) || height != uint32_t(kSheetHeight)) {
    *reason = "it is " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels; a paint scheme is " + std::to_string(kSheetWidth) + " x " +
              std::to_string(kSheetHeight);
    return false;
  }

  std::vector<uint8_t> rgba(size_t(kSheetWidth) * kSheetHeight * 4);
  std::vector<png_bytep> rows(kSheetHeight);
  for (int y = 0; y < kSheetHeight; ++y) rows[y] = &rgba[size_t(y) * kSheetWidth * 4];
  std::vector<char> notes(kMaxNotesBytes);
  size_t notesLength = 0;
  bool hasNotes = false;
  PngIo io;
  io.bytes = bytes;
  if (!DecodeRgba(&io, rows.data(), notes.data(), &notesLength, &hasNotes)) {
    *reason = io.cutShort ? "it is cut short"
                          : std::string("it is a damaged PNG image (") + io.message + ")";
    return false;
  }

  // Filled locally and moved into *out at the end, so a failure leaves the caller's scheme as it
  // was.
  PaintScheme scheme;
  scheme.hasNotes = hasNotes;
  // A sheet without notes is accepted too; hasNotes then stays false and SurfaceMatches lets it
  // fit.
  if (hasNotes) {
    if (notesLength > kMaxNotesBytes) {
      *reason = "its paint scheme notes are damaged (too long)";
      return false;
    }
    if (!ParseNotes(std::string(notes.data(), notesLength), &scheme.origin, reason)) return false;
  }
  for (int s = 0; s < kSurfaceCount; ++s) {
    const SheetRect r = kRects[s];
    scheme.surfaces[s].resize(size_t(r.size) * r.size);
    for (int y = 0; y < r.size; ++y)
      for (int x = 0; x < r.size; ++x) {
        const uint8_t* p = &rgba[(size_t(r.y + y) * kSheetWidth + r.x + x) * 4];
        // Sets full opacity whatever alpha the file held; the colour is taken as stored.
        scheme.surfaces[s][size_t(y) * r.size + x] =
            0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      }
  }
  *out = std::move(scheme);
  return true;
}

bool ReadSchemeFile(const std::string& path, PaintScheme* out, std::string* reason) {
  // Non-blocking, so that a pipe is refused by its kind instead of waiting for a writer.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    *reason = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    *reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  // Tested before the general case to give a folder its own wording.
  if (S_ISDIR(info.st_mode)) {
    *reason = "it is a folder, not a file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *reason = "it is not a regular file";
    return false;
  }
  if (info.st_size == 0) {
    *reason = "it is empty";
    return false;
  }
  // Comes before the buffer is allocated, so the size of the file cannot demand more memory than
  // the limit. The shift by 20 turns bytes into MiB for the message.
  if (uint64_t(info.st_size) > kMaxFileBytes) {
    *reason = "it is larger than " + std::to_string(kMaxFileBytes >> 20) +
              " MiB, far more than a paint scheme";
    return false;
  }
  std::vector<uint8_t> bytes(size_t(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
      return false;
    }
    if (n == 0) break;  // shrank while being read: decode what is there
    done += size_t(n);
  }
  // Drops the unread tail, so DecodeScheme sees the true end and not filler zeros.
  bytes.resize(done);
  return DecodeScheme(bytes, out, reason);
}

bool WriteSchemeFile(const std::string& path, const PaintScheme& scheme, std::string* reason) {
  const std::vector<uint8_t> png = EncodeScheme(scheme);
  if (png.empty()) {
    *reason = "the paint could not be encoded";
    return false;
  }
  const files::ReplaceResult written = files::ReplaceFile(path, png.data(), png.size());
  if (written.ok()) return true;
  // These two statuses concern writing the contents; the others are worded as a failure to create
  // or replace the file.
  const bool created = written.status == files::ReplaceStatus::WriteFailed ||
                       written.status == files::ReplaceStatus::SyncFailed;
  *reason = std::string(created ? "the file cannot be written"
                                : "the file cannot be created or replaced there") +
            " (" + files::FailureReason(written) + ")";
  return false;
}

}  // namespace scheme
