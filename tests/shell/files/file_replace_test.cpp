// SPDX-License-Identifier: GPL-3.0-or-later
// The one file writer: what a save leaves on disk for each kind of target, for root and for an
// unprivileged user, and after a kill at each of its steps.
#include "shell/files/file_replace.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using files::ReplaceMethod;
using files::ReplaceStatus;
using files::testing::Step;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat Stat(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

files::ReplaceResult Save(const fs::path& path, const std::string& bytes) {
  return files::ReplaceFile(path.string(), bytes.data(), bytes.size());
}

// What a save in another process reported.
struct Outcome {
  ReplaceStatus status;
  ReplaceMethod method;
  bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "status " << int(o.status) << " method " << int(o.method);
}

uid_t Nobody() {
  const passwd* p = ::getpwnam("nobody");
  return p ? p->pw_uid : 65534;
}
gid_t NoGroup() {
  const passwd* p = ::getpwnam("nobody");
  return p ? p->pw_gid : 65534;
}

// Runs `save` in a child process as the user nobody and returns what it reported.
std::optional<Outcome> AsNobody(const std::function<files::ReplaceResult()>& save) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t g = NoGroup();
    const uid_t u = Nobody();
    if (::setgroups(0, nullptr) != 0 || ::setresgid(g, g, g) != 0 || ::setresuid(u, u, u) != 0)
      ::_exit(255);
    const files::ReplaceResult r = save();
    ::_exit(int(r.status) * 16 + int(r.method));
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 255)
    return std::nullopt;
  return Outcome{ReplaceStatus(WEXITSTATUS(status) / 16), ReplaceMethod(WEXITSTATUS(status) % 16)};
}

class FileReplace : public ::testing::TestWithParam<bool> {
 protected:
  test_support::ScratchFolder scratch{"wingloft-replace"};
  fs::path dir;

  void SetUp() override {
    ASSERT_FALSE(scratch.path().empty());
    dir = scratch.path();
    // Other users' saves below need to reach it.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    files::testing::SetUnnamedFilesUnavailable(GetParam());
  }
  void TearDown() override {
    files::testing::SetUnnamedFilesUnavailable(false);
    files::testing::SetStepHook(nullptr);
  }
  static bool Root() { return ::geteuid() == 0; }
  fs::path Folder(const std::string& name, fs::perms perms, uid_t owner = 0) {
    fs::create_directory(dir / name);
    fs::permissions(dir / name, perms);
    if (Root()) {
      EXPECT_EQ(::chown((dir / name).c_str(), owner, owner ? NoGroup() : 0), 0);
    }
    return dir / name;
  }
};

INSTANTIATE_TEST_SUITE_P(Temporaries, FileReplace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

// A new file and a file saved over: whole, with the usual mode for a new one and the old
// one's for a replaced one, and no other name in the folder.
TEST_P(FileReplace, NewAndReplacedFilesAreWholeWithTheirModesAndNothingBeside) {
  const mode_t mask = ::umask(022);
  const files::ReplaceResult created = Save(dir / "plane.akf", "first");
  EXPECT_EQ(created.status, ReplaceStatus::Ok);
  EXPECT_EQ(created.method, ReplaceMethod::Created);
  EXPECT_EQ(created.target, (dir / "plane.akf").string());
  EXPECT_EQ(ReadAll(dir / "plane.akf"), "first");
  EXPECT_EQ(Stat(dir / "plane.akf").st_mode & 07777, 0644u);

  ::chmod((dir / "plane.akf").c_str(), 0640);
  const ino_t before = Stat(dir / "plane.akf").st_ino;
  const files::ReplaceResult replaced = Save(dir / "plane.akf", "second, longer");
  ::umask(mask);
  EXPECT_EQ(replaced.status, ReplaceStatus::Ok);
  EXPECT_EQ(replaced.method, ReplaceMethod::Renamed);
  EXPECT_EQ(ReadAll(dir / "plane.akf"), "second, longer");
  EXPECT_EQ(Stat(dir / "plane.akf").st_mode & 07777, 0640u);
  EXPECT_NE(Stat(dir / "plane.akf").st_ino, before);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"plane.akf"});
}

// Root saving over another user's file gives the new file that user and group back.
TEST_P(FileReplace, RootKeepsTheOwnerAndGroupOfTheFileItReplaces) {
  if (!Root()) GTEST_SKIP() << "needs root to own a file as another user";
  WriteAll(dir / "theirs.akf", "old");
  ASSERT_EQ(::chown((dir / "theirs.akf").c_str(), Nobody(), NoGroup()), 0);
  ASSERT_EQ(::chmod((dir / "theirs.akf").c_str(), 0604), 0);
  const files::ReplaceResult r = Save(dir / "theirs.akf", "new");
  EXPECT_EQ(r.status, ReplaceStatus::Ok);
  EXPECT_EQ(r.method, ReplaceMethod::Renamed);
  const struct stat info = Stat(dir / "theirs.akf");
  EXPECT_EQ(info.st_uid, Nobody());
  EXPECT_EQ(info.st_gid, NoGroup());
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadAll(dir / "theirs.akf"), "new");
}

// A link is followed only when it is the saver's own or the folder owner's; in a shared sticky
// folder root does not write through a link another user planted, and says which.
TEST_P(FileReplace, LinksAreFollowedOnlyWhenTheSaverOrTheFolderOwnerMadeThem) {
  if (!Root()) GTEST_SKIP() << "needs root to make links as other users";
  const fs::path shared = Folder("shared", fs::perms::all | fs::perms::sticky_bit);
  const fs::path theirs = Folder("theirs", fs::perms::all, Nobody());
  const fs::path victims = Folder("victims", fs::perms::owner_all | fs::perms::others_exec);
  WriteAll(victims / "victim.txt", "root's");
  ::chmod((victims / "victim.txt").c_str(), 0666);  // nobody may write it, through any link
  // nobody cannot write root's folder: its save through a link goes in place, backup cached.
  const fs::path cache = Folder("cache", fs::perms::owner_all, Nobody());
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);

  struct Case {
    const char* name;
    fs::path folder;
    uid_t linkOwner;
    bool asNobody;
    bool followed;
  } cases[] = {
      {"another user's link in root's sticky folder, root saves", shared, Nobody(), false, false},
      {"root's own link there, root saves", shared, 0, false, true},
      {"nobody's own link, nobody saves", shared, Nobody(), true, true},
      {"root's link in nobody's folder, nobody saves", theirs, 0, true, false},
      {"nobody's link in nobody's folder, root saves", theirs, Nobody(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(victims / "victim.txt", "root's");
    const fs::path link = c.folder / "plane.akf";
    fs::remove(link);
    fs::create_symlink(victims / "victim.txt", link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner ? NoGroup() : 0), 0);
    const auto save = [&] { return Save(link, "design"); };
    Outcome got{};
    if (c.asNobody) {
      const std::optional<Outcome> o = AsNobody(save);
      ASSERT_TRUE(o.has_value());
      got = *o;
    } else {
      const files::ReplaceResult r = save();
      got = {r.status, r.method};
      if (!c.followed) {
        EXPECT_EQ(r.link, link.string());
        EXPECT_EQ(r.linkTarget, (victims / "victim.txt").string());
        const std::string why = files::DescribeFailure(link.string(), r);
        EXPECT_NE(why.find((victims / "victim.txt").string()), std::string::npos) << why;
        EXPECT_NE(why.find("not followed"), std::string::npos) << why;
      }
    }
    if (c.followed) {
      EXPECT_EQ(got.status, ReplaceStatus::Ok);
      EXPECT_EQ(ReadAll(victims / "victim.txt"), "design");
    } else {
      EXPECT_EQ(got, (Outcome{ReplaceStatus::UntrustedLink, ReplaceMethod::None}));
      EXPECT_EQ(ReadAll(victims / "victim.txt"), "root's");
    }
    EXPECT_TRUE(fs::is_symlink(link));
  }
  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(Names(victims), std::vector<std::string>{"victim.txt"});

  // A planted link to a folder on the way is no better than one to the file.
  WriteAll(victims / "victim.txt", "root's");
  fs::create_directory_symlink(victims, shared / "designs");
  ASSERT_EQ(::lchown((shared / "designs").c_str(), Nobody(), NoGroup()), 0);
  EXPECT_EQ(Save(shared / "designs" / "victim.txt", "design").status, ReplaceStatus::UntrustedLink);
  EXPECT_EQ(ReadAll(victims / "victim.txt"), "root's");
}

// The real path of a save: links followed, relative ones from their own folder.
TEST_P(FileReplace, TheTargetIsTheRealPathWithLinksFollowed) {
  fs::create_directories(dir / "real" / "deep");
  WriteAll(dir / "real" / "deep" / "plane.akf", "x");
  fs::create_directory_symlink("real/deep", dir / "here");
  fs::create_symlink("../deep/./plane.akf", dir / "real" / "deep" / "again.akf");
  const files::ReplaceTarget t = files::ResolveReplaceTarget((dir / "here" / "again.akf").string());
  EXPECT_TRUE(t.result.ok());
  EXPECT_TRUE(t.exists);
  EXPECT_EQ(t.result.target, (dir / "real" / "deep" / "plane.akf").string());
  const files::ReplaceTarget fresh =
      files::ResolveReplaceTarget((dir / "here" / "new.akf").string());
  EXPECT_TRUE(fresh.result.ok());
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(fresh.result.target, (dir / "real" / "deep" / "new.akf").string());

  struct Refusal {
    const char* name;
    fs::path path;
    ReplaceStatus status;
  };
  fs::create_symlink("loop.akf", dir / "loop.akf");
  fs::create_symlink("gone.akf", dir / "dangling.akf");
  WriteAll(dir / "locked.akf", "x");
  ::chmod((dir / "locked.akf").c_str(), 0444);
  for (const Refusal& c : std::vector<Refusal>{
           {"a folder", dir / "real", ReplaceStatus::NotAFile},
           {"a link to nothing", dir / "dangling.akf", ReplaceStatus::NotAFile},
           {"a link to itself", dir / "loop.akf", ReplaceStatus::CreateFailed},
           {"a missing folder", dir / "none" / "plane.akf", ReplaceStatus::CreateFailed},
           {"a read-only file, root too", dir / "locked.akf", ReplaceStatus::ReadOnly},
       }) {
    EXPECT_EQ(Save(c.path, "y").status, c.status) << c.name;
  }
  EXPECT_EQ(ReadAll(dir / "locked.akf"), "x");
  EXPECT_FALSE(fs::exists(dir / "gone.akf"));
}

// A file with two names is rewritten in place: the other name sees the new content.
TEST_P(FileReplace, AHardLinkedFileKeepsItsOtherNames) {
  WriteAll(dir / "plane.akf", "old content");
  fs::create_hard_link(dir / "plane.akf", dir / "other.akf");
  const files::ReplaceResult r = Save(dir / "plane.akf", "new");
  EXPECT_EQ(r.status, ReplaceStatus::Ok);
  EXPECT_EQ(r.method, ReplaceMethod::InPlace);
  EXPECT_EQ(ReadAll(dir / "other.akf"), "new");
  EXPECT_EQ(Stat(dir / "plane.akf").st_ino, Stat(dir / "other.akf").st_ino);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"other.akf", "plane.akf"}));

  // A write that fails half-way puts the old bytes back, under both names.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limit = saved;
  limit.rlim_cur = 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const files::ReplaceResult failed = Save(dir / "other.akf", std::string(100, 'z'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(failed.status, ReplaceStatus::WriteFailed);
  EXPECT_EQ(failed.error, EFBIG);
  EXPECT_EQ(ReadAll(dir / "plane.akf"), "new");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"other.akf", "plane.akf"}));
}

// An unprivileged user saving another user's writable file: in place, so the owner stays;
// and in a folder the user cannot write to, in place with the backup in the user's cache.
TEST_P(FileReplace, AnUnprivilegedUserWritesInPlaceWhereARenameCouldNotKeepTheFile) {
  if (!Root()) GTEST_SKIP() << "needs root to set up another user's files";
  const fs::path open = Folder("open", fs::perms::all);
  const fs::path closed =
      Folder("closed", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const fs::path cache = Folder("cache", fs::perms::owner_all, Nobody());
  for (const fs::path& f : {open / "plane.akf", closed / "plane.akf"}) {
    WriteAll(f, "root's old design");
    ::chmod(f.c_str(), 0666);
  }
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);

  EXPECT_EQ(AsNobody([&] { return Save(open / "plane.akf", "nobody's"); }),
            (Outcome{ReplaceStatus::Ok, ReplaceMethod::InPlace}));
  EXPECT_EQ(Stat(open / "plane.akf").st_uid, 0u);
  EXPECT_EQ(ReadAll(open / "plane.akf"), "nobody's");
  EXPECT_EQ(Names(open), std::vector<std::string>{"plane.akf"});

  EXPECT_EQ(AsNobody([&] { return Save(closed / "plane.akf", "nobody's"); }),
            (Outcome{ReplaceStatus::Ok, ReplaceMethod::InPlace}));
  EXPECT_EQ(ReadAll(closed / "plane.akf"), "nobody's");
  EXPECT_EQ(Names(closed), std::vector<std::string>{"plane.akf"});
  EXPECT_EQ(Names(cache / "wingloft" / "backups"), std::vector<std::string>{});

  // With nowhere to keep a backup the file is left as it was.
  ::setenv("XDG_CACHE_HOME", (closed / "cache").c_str(), 1);
  EXPECT_EQ(AsNobody([&] { return Save(closed / "plane.akf", "lost"); }),
            (Outcome{ReplaceStatus::BackupFailed, ReplaceMethod::None}));
  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(ReadAll(closed / "plane.akf"), "nobody's");
  // A new file there is no more possible than before.
  EXPECT_EQ(AsNobody([&] { return Save(closed / "new.akf", "x"); }),
            (Outcome{ReplaceStatus::CreateFailed, ReplaceMethod::None}));
}

// The next save into a folder removes the temporaries of killed saves: the user's own, that no
// live save holds.
TEST_P(FileReplace, TheNextSaveRemovesOnlyTheTemporariesOfDeadSaves) {
  WriteAll(dir / ".wingloft-save-dead.tmp", "stale");
  WriteAll(dir / ".wingloft-save-live.tmp", "in progress");
  WriteAll(dir / ".wingloft-save-kept.txt", "not ours");
  const int live = ::open((dir / ".wingloft-save-live.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  // Held by another process, as a save in progress would.
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::pause();
    ::_exit(0);
  }
  ::close(live);
  std::vector<std::string> expected{".wingloft-save-kept.txt", ".wingloft-save-live.tmp",
                                    "plane.akf"};
  if (Root()) {
    WriteAll(dir / ".wingloft-save-theirs.tmp", "another user's");
    ASSERT_EQ(::chown((dir / ".wingloft-save-theirs.tmp").c_str(), Nobody(), NoGroup()), 0);
    expected.insert(expected.begin() + 2, ".wingloft-save-theirs.tmp");
  }
  EXPECT_TRUE(Save(dir / "plane.akf", "x").ok());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(Names(dir), expected);
}

// A kill at any step of a save leaves the old content or the new one, whole; what else it
// leaves is a temporary the next save removes, or, half-way through a write in place, the
// backup holding the old content.
Step killAt;
std::vector<Step> stepsSeen;
void KillAtStep(Step s) {
  if (s == killAt) ::raise(SIGKILL);
}
void RecordStep(Step s) {
  stepsSeen.push_back(s);
}

TEST_P(FileReplace, AKillAtAnyStepLeavesAWholeFileAndNothingTheNextSaveKeeps) {
  struct Scenario {
    const char* name;
    bool exists;
    bool hardLinked;
  };
  const std::string oldContent = "the old design, longer than the new";
  const std::string newContent = "the new design";
  for (const Scenario& s : {Scenario{"new file", false, false}, Scenario{"overwrite", true, false},
                            Scenario{"hard-linked", true, true}}) {
    const auto prepare = [&](const fs::path& folder) {
      fs::remove_all(folder);
      fs::create_directory(folder);
      if (s.exists) WriteAll(folder / "plane.akf", oldContent);
      if (s.hardLinked) fs::create_hard_link(folder / "plane.akf", folder / "other.akf");
    };
    const std::vector<std::string> finalNames =
        s.hardLinked ? std::vector<std::string>{"other.akf", "plane.akf"}
                     : std::vector<std::string>{"plane.akf"};
    prepare(dir / "dry");
    stepsSeen.clear();
    files::testing::SetStepHook(RecordStep);
    ASSERT_TRUE(Save(dir / "dry" / "plane.akf", newContent).ok()) << s.name;
    files::testing::SetStepHook(nullptr);
    ASSERT_GE(stepsSeen.size(), 4u) << s.name;

    for (Step step : stepsSeen) {
      SCOPED_TRACE(std::string(s.name) + ", killed after step " + std::to_string(int(step)));
      const fs::path folder = dir / "run";
      prepare(folder);
      const pid_t pid = ::fork();
      if (pid == 0) {
        killAt = step;
        files::testing::SetStepHook(KillAtStep);
        Save(folder / "plane.akf", newContent);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

      const std::string now = fs::exists(folder / "plane.akf") ? ReadAll(folder / "plane.akf") : "";
      const bool halfWritten = step == Step::WrittenInPlace;
      const std::string mixed = newContent + oldContent.substr(newContent.size());
      if (halfWritten) {
        EXPECT_EQ(now, mixed);
      } else {
        EXPECT_TRUE(now == newContent || now == (s.exists ? oldContent : "")) << now;
      }
      if (s.hardLinked) {
        EXPECT_EQ(ReadAll(folder / "other.akf"), now);
      }
      for (const std::string& name : Names(folder)) {
        if (std::find(finalNames.begin(), finalNames.end(), name) != finalNames.end()) continue;
        if (name == "plane.akf~") {
          EXPECT_TRUE(s.hardLinked);
          EXPECT_EQ(ReadAll(folder / name), oldContent);
          continue;
        }
        EXPECT_TRUE(name.rfind(".wingloft-save-", 0) == 0) << "left behind: " << name;
        // Without a name the new file vanishes with the process.
        EXPECT_TRUE(GetParam() || step >= Step::Named) << "left behind: " << name;
      }
      // Nothing survives the next save.
      ASSERT_TRUE(Save(folder / "plane.akf", "again").ok());
      EXPECT_EQ(ReadAll(folder / "plane.akf"), "again");
      EXPECT_EQ(Names(folder), finalNames);
    }
  }
}

}  // namespace
