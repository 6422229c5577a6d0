#include "aircraft/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

void SetReason(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
}

std::string SystemReason(int code) {
  return std::strerror(code);
}

// What a path that is no plain file is.
std::string KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a pipe";
  if (S_ISSOCK(mode)) return "is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  return "is not a plain file";
}

bool ReadFully(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = 0;  // ended early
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
    if (n == 0) errno = 0;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Where a save to `path` goes: through a link to its target. Refused (false) where an existing
// file is not a plain file or is read-only; `mode` is the old file's permissions, if any.
bool ResolveSaveTarget(const std::string& path, std::string* target, mode_t* mode, bool* exists,
                       std::string* reason) {
  *target = path;
  *exists = false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return true;
  if (S_ISLNK(info.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {  // a dangling link: no file to save over
      SetReason(reason, errno == ENOENT
                            ? std::string("is a link to a file that does not exist")
                            : "is a link that cannot be followed: " + SystemReason(errno));
      return false;
    }
    *target = resolved;
    std::free(resolved);
    if (::stat(target->c_str(), &info) != 0) {
      SetReason(reason, SystemReason(errno));
      return false;
    }
  }
  *exists = true;
  if (!S_ISREG(info.st_mode)) {
    SetReason(reason, KindReason(info.st_mode));
    return false;
  }
  // Read-only for everybody is a refusal for everybody, root included.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target->c_str(), W_OK) != 0) {
    SetReason(reason, "is read-only");
    return false;
  }
  *mode = info.st_mode & 07777;
  return true;
}

}  // namespace

ReadResult ReadDesignBytes(const std::string& path, std::array<char, kFileSize>* bytes,
                           std::string* reason) {
  // Non-blocking, so that a pipe is refused by its size instead of waiting.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) {
    SetReason(reason, SystemReason(errno));
    return ReadResult::OpenFailed;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    SetReason(reason, SystemReason(errno));
    return ReadResult::Corrupt;
  }
  if (!S_ISREG(info.st_mode)) {
    SetReason(reason, KindReason(info.st_mode));
    return ReadResult::Corrupt;
  }
  if (info.st_size != kFileSize) {
    SetReason(reason, "is " + GroupedNumber(info.st_size) +
                          (info.st_size == 1 ? " byte" : " bytes") + "; a design file has " +
                          std::to_string(kFileSize));
    return ReadResult::Corrupt;
  }
  if (!ReadFully(file.get(), bytes->data(), bytes->size())) {
    SetReason(reason, errno == 0 ? std::string("ended before its last byte") : SystemReason(errno));
    return ReadResult::ReadFailed;
  }
  return ReadResult::Ok;
}

std::string GroupedNumber(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
  return n < 0 ? "-" + digits : digits;
}

std::string FileProblemLine(const std::string& path, const std::string& reason) {
  if (reason.rfind("is ", 0) == 0 || reason.rfind("cannot ", 0) == 0) return path + " " + reason;
  return path + ": " + reason;
}

ReadResult ReadDesignFile(const std::string& path, Shape* out, std::string* reason) {
  std::array<char, kFileSize> bytes{};
  const ReadResult result = ReadDesignBytes(path, &bytes, reason);
  if (result == ReadResult::Ok) ParseFile(bytes, out);
  return result;
}

WriteResult WriteFileReplacing(const std::string& requested, const char* data, size_t size,
                               std::string* reason) {
  std::string path;
  mode_t oldMode = 0;
  bool exists = false;
  if (!ResolveSaveTarget(requested, &path, &oldMode, &exists, reason))
    return WriteResult::CreateFailed;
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
  if (fd < 0) {
    // The folder is what refused: say so in its words.
    SetReason(reason, errno == ENOENT || errno == ENOTDIR
                          ? "cannot be made: the folder " + folder + " does not exist"
                          : "cannot be made in " + folder + ": " + SystemReason(errno));
    return WriteResult::CreateFailed;
  }
  FileDescriptor file(fd);
  // The new file keeps the permissions of the one it replaces.
  if (exists && ::fchmod(file.get(), oldMode) != 0) {
    SetReason(reason, SystemReason(errno));
    file.Close();
    ::unlink(temporary.c_str());
    return WriteResult::CreateFailed;
  }
  if (!WriteFully(file.get(), data, size)) {
    SetReason(reason, errno == 0 ? std::string("could not be written whole") : SystemReason(errno));
    file.Close();
    ::unlink(temporary.c_str());
    return WriteResult::WriteFailed;
  }
  const bool flushed = ::fsync(file.get()) == 0;
  const int flushError = errno;
  if (!file.Close() || !flushed) {
    SetReason(reason, SystemReason(flushed ? errno : flushError));
    ::unlink(temporary.c_str());
    return WriteResult::CloseFailed;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    SetReason(reason, SystemReason(errno));
    ::unlink(temporary.c_str());
    return WriteResult::CreateFailed;
  }
  return WriteResult::Ok;
}

}  // namespace akf
