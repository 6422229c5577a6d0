#include "export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace exporter {

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  const int writeErrno = errno;
  const bool complete = done == bytes.size() && fsync(fd) == 0;
  // mkstemp makes the file private; give it the usual permissions for a document.
  const bool permitted = fchmod(fd, 0644) == 0;
  const bool closed = close(fd) == 0 && permitted;
  if (!complete || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = "cannot write " + path + ": " + std::strerror(complete ? errno : writeErrno);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace exporter
