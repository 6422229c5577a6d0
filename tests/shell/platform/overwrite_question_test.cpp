// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog's question before replacing a file names the file a link leads to.
#include "shell/platform/overwrite_question.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks the question's whole wording for a plain path, for a link that is followed and for one
// that is not, using real files in a scratch folder.
TEST(OverwriteQuestion, NamesTheFileALinkLeadsToAndALinkThatWillNotBeFollowed) {
  test_support::ScratchFolder scratch;
  const fs::path dir = scratch.path();
  ASSERT_FALSE(dir.empty());
  fs::create_directory(dir / "real");
  std::ofstream(dir / "real" / "plane.akf") << "x";
  fs::create_symlink("real/plane.akf", dir / "link.akf");
  const std::string plain = "plane.akf already exists.\nDo you want to replace it?";

  EXPECT_EQ(platform::OverwriteQuestion((dir / "real" / "plane.akf").string()), plain);
  // The question shows just the last path component, so a detour through .. changes nothing.
  EXPECT_EQ(platform::OverwriteQuestion((dir / "real" / ".." / "real" / "plane.akf").string()),
            plain);
  // The link stores a relative target, yet the question gives it joined to the scratch folder.
  EXPECT_EQ(platform::OverwriteQuestion((dir / "link.akf").string()),
            "link.akf already exists.\nDo you want to replace it?\n\nThrough a link, the file "
            "replaced is " +
                (dir / "real" / "plane.akf").string() + ".");

  // The checks above have run by now, so a skip drops only the case of another user's link.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link as another user";
  fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
  // lchown changes the owner of the link itself, where chown would follow it to plane.akf.
  ASSERT_EQ(::lchown((dir / "link.akf").c_str(), 65534, 65534), 0);
  EXPECT_EQ(platform::OverwriteQuestion((dir / "link.akf").string()),
            "link.akf already exists.\nDo you want to replace it?\n\n" +
                (dir / "link.akf").string() + " is a link to " + (dir / "real/plane.akf").string() +
                " made by another user: it will not be followed.");
}

}  // namespace
