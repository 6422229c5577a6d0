/*
 * Passes the bytes to akf::WriteFileReplacing and turns a failure into a message, with the reason
 * taken from errno or, when that is zero, from what stat finds at the path.
 */
#include "export/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "aircraft/design_file.h"

namespace exporter {
namespace {

// Why a write was refused without a system error: what lies at the path already.
std::string RefusalReason(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";
  if (S_ISDIR(info.st_mode)) return ": it is a folder";
  if (!S_ISREG(info.st_mode)) return ": it is not a plain file";
  return ": the file is read-only";
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error) {
  // Successful calls do not reset errno, so a value left from earlier work would be reported as
  // this write's reason.
  errno = 0;
  const akf::WriteResult result =
      akf::WriteFileReplacing(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (result == akf::WriteResult::Ok) return true;
  *error = "cannot write " + path +
           (errno ? std::string(": ") + std::strerror(errno) : RefusalReason(path));
  return false;
}

}  // namespace exporter
