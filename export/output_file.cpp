#include "export/output_file.h"

#include <cerrno>
#include <cstring>

#include "aircraft/design_file.h"

namespace exporter {

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error) {
  errno = 0;
  const akf::WriteResult result =
      akf::WriteFileReplacing(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (result == akf::WriteResult::Ok) return true;
  *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
  return false;
}

}  // namespace exporter
