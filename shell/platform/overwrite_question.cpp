// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/overwrite_question.h"

#include <filesystem>

#include "shell/files/file_replace.h"

namespace platform {

// Builds the question from the file's bare name, then asks ResolveReplaceTarget where the save
// would land and adds a warning when a link changes that.
std::string OverwriteQuestion(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string text = (slash == std::string::npos ? path : path.substr(slash + 1)) +
                     " already exists.\nDo you want to replace it?";
  const files::ReplaceTarget where = files::ResolveReplaceTarget(path);
  const files::ReplaceResult& r = where.result;
  if (r.status == files::ReplaceStatus::UntrustedLink)
    return text + "\n\n" + r.link + " is a link to " + r.linkTarget +
           " made by another user: it will not be followed.";
  std::error_code ec;
  // Made absolute and normalized before comparing; otherwise a plain relative path, or one such as
  // /a/../b.txt for /b.txt, would be reported as a link.
  const std::string chosen = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (!r.target.empty() && r.target != chosen)
    text += "\n\nThrough a link, the file replaced is " + r.target + ".";
  return text;
}

}  // namespace platform
