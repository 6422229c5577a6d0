#include "aircraft/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace akf {
namespace {

// Closes the descriptor when it goes out of scope unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadFully(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

ReadResult ReadDesignBytes(const std::string& path, std::array<char, kFileSize>* bytes) {
  // Non-blocking, so that a pipe is refused by its size instead of waiting.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return ReadResult::OpenFailed;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != kFileSize)
    return ReadResult::Corrupt;
  if (!ReadFully(file.get(), bytes->data(), bytes->size())) return ReadResult::ReadFailed;
  return ReadResult::Ok;
}

ReadResult ReadDesignFile(const std::string& path, Shape* out) {
  std::array<char, kFileSize> bytes{};
  const ReadResult result = ReadDesignBytes(path, &bytes);
  if (result == ReadResult::Ok) ParseFile(bytes, out);
  return result;
}

}  // namespace akf
