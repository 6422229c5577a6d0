// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/output_file.h"

#include "shell/files/file_replace.h"

namespace exporter {

// Hands the bytes to files::ReplaceFile and turns a failed result, with the path, into `error`,
// which a success leaves as it was.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error) {
  const files::ReplaceResult result = files::ReplaceFile(path, bytes.data(), bytes.size());
  if (result.ok()) return true;
  *error = files::DescribeFailure(path, result);
  return false;
}

}  // namespace exporter
