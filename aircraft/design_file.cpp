// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace akf {
namespace {

// Closes the descriptor when it goes out of scope unless released.
class FileDescriptor {
 public:
  // Takes ownership of the descriptor. A failed open may be passed in as -1, which valid() reports
  // and the destructor leaves alone.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and the second close could hit a file opened in
  // between.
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

// Accepts a null reason, the default in the header, so callers need no test of their own.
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

// Loops because read may return fewer bytes than asked. On false, errno is 0 if the file ran out
// and the system's code if the read failed; ReadDesignBytes picks its wording by that.
bool ReadFully(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    // An interrupted read delivered nothing, so the same request is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = 0;  // ended early
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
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
  // Asks about the open descriptor, not the path, so the checks concern the very file that is read
  // below.
  if (::fstat(file.get(), &info) != 0) {
    SetReason(reason, SystemReason(errno));
    return ReadResult::Corrupt;
  }
  // Tested before the size, so that a folder is reported as a folder and not by a byte count.
  if (!S_ISREG(info.st_mode)) {
    SetReason(reason, KindReason(info.st_mode));
    return ReadResult::Corrupt;
  }
  // Shorter and longer files are both refused, which leaves exactly enough to fill the array.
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
  // Works from the right, so an insertion does not shift the places still to come: "1234567"
  // becomes "1234,567" at 4, then "1,234,567" at 1. Three digits or fewer skip the loop.
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
  return n < 0 ? "-" + digits : digits;
}

std::string FileProblemLine(const std::string& path, const std::string& reason) {
  // The writer's "it is a folder" and "the file is read-only" read as "PATH is ...".
  for (const char* subject : {"it ", "the file "})
    if (reason.rfind(subject, 0) == 0 && reason.compare(std::strlen(subject), 3, "is ") == 0)
      return path + " " + reason.substr(std::strlen(subject));
  // A reason that starts with a verb follows the path directly; others, such as "No such file or
  // directory", go after a colon.
  if (reason.rfind("is ", 0) == 0 || reason.rfind("cannot ", 0) == 0) return path + " " + reason;
  return path + ": " + reason;
}

ReadResult ReadDesignFile(const std::string& path, Shape* out, std::string* reason) {
  std::array<char, kFileSize> bytes{};
  const ReadResult result = ReadDesignBytes(path, &bytes, reason);
  // Decodes only a complete read, so *out keeps its old contents after a failure.
  if (result == ReadResult::Ok) ParseFile(bytes, out);
  return result;
}

}  // namespace akf
