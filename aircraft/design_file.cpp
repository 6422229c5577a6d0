#include "aircraft/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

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

bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Where a save to `path` goes: through a link to its target. Refused (false) where an existing
// file is not a plain file or is read-only; `mode` is the old file's permissions, if any.
bool ResolveSaveTarget(const std::string& path, std::string* target, mode_t* mode, bool* exists) {
  *target = path;
  *exists = false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return true;
  if (S_ISLNK(info.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;  // a dangling link: no file to save over
    *target = resolved;
    std::free(resolved);
    if (::stat(target->c_str(), &info) != 0) return false;
  }
  *exists = true;
  if (!S_ISREG(info.st_mode)) return false;
  // Read-only for everybody is a refusal for everybody, root included.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  if (::access(target->c_str(), W_OK) != 0) return false;
  *mode = info.st_mode & 07777;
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

WriteResult WriteFileReplacing(const std::string& requested, const char* data, size_t size) {
  std::string path;
  mode_t oldMode = 0;
  bool exists = false;
  if (!ResolveSaveTarget(requested, &path, &oldMode, &exists)) return WriteResult::CreateFailed;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "/.wingloft-save-" + std::to_string(::getpid()) + "-" +
                std::to_string(attempt) + ".tmp";
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return WriteResult::CreateFailed;
  FileDescriptor file(fd);
  // The new file keeps the permissions of the one it replaces.
  if (exists && ::fchmod(file.get(), oldMode) != 0) {
    file.Close();
    ::unlink(temporary.c_str());
    return WriteResult::CreateFailed;
  }
  if (!WriteFully(file.get(), data, size)) {
    file.Close();
    ::unlink(temporary.c_str());
    return WriteResult::WriteFailed;
  }
  const bool flushed = ::fsync(file.get()) == 0;
  if (!file.Close() || !flushed) {
    ::unlink(temporary.c_str());
    return WriteResult::CloseFailed;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return WriteResult::CreateFailed;
  }
  return WriteResult::Ok;
}

}  // namespace akf
