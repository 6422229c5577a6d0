// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/files/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace files {
namespace {

testing::StepHook stepHook = nullptr;
bool unnamedFilesUnavailable = false;

void Reached(testing::Step step) {
  if (stepHook) stepHook(step);
}

// Temporaries are hidden and named so that the next save recognises those of a killed one.
constexpr const char* kTemporaryPrefix = ".wingloft-save-";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr int kMaxLinks = 40;  // as the kernel's path walk

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Closes now; false when the close reports an error (a late write-back failure).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes from the start of the file (plain writes, so that a trace of writes shows them).
bool WriteAllAt(int fd, const char* data, size_t size, off_t offset) {
  if (::lseek(fd, offset, SEEK_SET) != offset) return false;
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool ReadAllAt(int fd, std::vector<char>* out) {
  size_t done = 0;
  for (;;) {
    if (done == out->size()) out->resize(out->size() + 4096);
    const ssize_t n = ::pread(fd, out->data() + done, out->size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += size_t(n);
  }
  out->resize(done);
  return true;
}

// Syncs a folder so that a new name in it survives a power cut. File systems that cannot sync
// a folder say so with EINVAL; that is no failure of the save.
int SyncFolder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno;
  if (::fsync(dir.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

std::string RandomName(const std::string& folder) {
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
    // No entropy yet: the process id and a counter are unique enough, with O_EXCL behind it.
    static unsigned counter = 0;
    const unsigned v = unsigned(::getpid()) * 2654435761u + ++counter;
    std::memcpy(bytes, &v, sizeof v);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string name = folder + "/" + kTemporaryPrefix;
  for (unsigned char b : bytes) {
    name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name + kTemporarySuffix;
}

// The file being written: unnamed (O_TMPFILE) until Name(), or under a temporary name. Its lock
// tells a later save that it belongs to a live one; dropped, it leaves nothing behind.
struct Temporary {
  Fd fd;
  std::string name;  // empty while unnamed

  ~Temporary() { Drop(); }
  void Drop() {
    if (!name.empty()) ::unlink(name.c_str());
    name.clear();
    fd.Reset();
  }
};

// Opens a new file in `folder`; 0 or the errno.
int OpenTemporary(const std::string& folder, mode_t mode, Temporary* out) {
  if (!unnamedFilesUnavailable) {
    Fd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (fd.valid()) {
      ::flock(fd.get(), LOCK_EX);
      out->fd = std::move(fd);
      return 0;
    }
    // A file system (or kernel) without unnamed files answers with one of these.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = RandomName(folder);
    Fd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.valid()) {
      if (errno == EEXIST) continue;
      return errno;
    }
    // A cleaning save that opened it first takes it; so does one that removed it meanwhile.
    // (Where the file system has no locks at all, no save removes it either.)
    struct stat mine {
    }, named{};
    if ((::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
        ::fstat(fd.get(), &mine) != 0 || ::lstat(name.c_str(), &named) != 0 ||
        !SameFile(mine, named))
      continue;
    out->fd = std::move(fd);
    out->name = name;
    return 0;
  }
  return EEXIST;
}

// Gives an unnamed file the name `path`; 0 or the errno (EEXIST when taken).
int LinkUnnamed(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return errno;
  // Without /proc, only a process that may search any folder can link by descriptor.
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

// Gives the temporary a hidden name of its own if it has none yet; 0 or the errno.
int NameTemporary(const std::string& folder, Temporary* t) {
  if (!t->name.empty()) return 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = RandomName(folder);
    const int error = LinkUnnamed(t->fd.get(), name);
    if (error == EEXIST) continue;
    if (error) return error;
    t->name = name;
    Reached(testing::Step::Named);
    return 0;
  }
  return EEXIST;
}

// Removes the temporaries of saves that were killed: ours, and locked by nobody.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const uid_t me = ::geteuid();
  const size_t prefix = std::strlen(kTemporaryPrefix), suffix = std::strlen(kTemporarySuffix);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kTemporaryPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0)
      continue;
    const std::string path = folder + "/" + name;
    struct stat named {
    }, opened{};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != me)
      continue;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !SameFile(named, opened)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save in progress
    if (::lstat(path.c_str(), &named) == 0 && SameFile(named, opened) &&
        ::unlink(path.c_str()) == 0)
      Reached(testing::Step::StaleRemoved);
  }
  ::closedir(dir);
}

ReplaceResult Failure(ReplaceResult r, ReplaceStatus status, int error) {
  r.status = status;
  r.error = error;
  r.method = ReplaceMethod::None;
  return r;
}

// Where a save goes, with the target's state.
struct Resolved {
  ReplaceTarget where;
  struct stat info {};  // of the existing target
};

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;  // in reverse order: the next one is at the back
  size_t end = path.size();
  while (end > 0) {
    const size_t slash = path.rfind('/', end - 1);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    if (end > begin) parts.push_back(path.substr(begin, end - begin));
    if (slash == std::string::npos) break;
    end = slash;
  }
  return parts;
}

// Walks the path one name at a time as the kernel would, checking each link on the way
// against the protected-symlinks rule before following it.
Resolved Resolve(const std::string& path) {
  Resolved out;
  ReplaceResult& r = out.where.result;
  r.status = ReplaceStatus::Ok;
  if (path.empty()) {
    out.where.result = Failure(r, ReplaceStatus::CreateFailed, ENOENT);
    return out;
  }
  std::string resolved;  // "" is the root
  if (path[0] != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) {
      out.where.result = Failure(r, ReplaceStatus::CreateFailed, errno);
      return out;
    }
    resolved = std::strcmp(cwd, "/") == 0 ? "" : cwd;
    std::free(cwd);
  }
  std::vector<std::string> pending = Components(path);
  const bool wantsFolder = path.back() == '/';
  bool finalFromLink = false, missing = false;
  int links = 0;
  std::string statted;  // the last name looked at that was no link, and what it is
  struct stat last {};
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    const bool final = pending.empty();
    if (name == ".") continue;
    if (name == "..") {
      resolved = resolved.empty() ? "" : FolderOf(resolved);
      if (resolved == "/") resolved.clear();
      continue;
    }
    const std::string candidate = resolved + "/" + name;
    struct stat info {};
    if (::lstat(candidate.c_str(), &info) != 0) {
      const int error = errno;
      r.target = candidate;
      if (error == ENOENT && final && !finalFromLink && !wantsFolder) {
        resolved = candidate;
        missing = true;
        break;
      }
      // A link that leads nowhere is no file to save over.
      const bool dangling = error == ENOENT && final && finalFromLink;
      out.where.result =
          Failure(r, dangling ? ReplaceStatus::NotAFile : ReplaceStatus::CreateFailed, error);
      return out;
    }
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMaxLinks) {
        out.where.result = Failure(r, ReplaceStatus::CreateFailed, ELOOP);
        return out;
      }
      std::string text(size_t(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
      const ssize_t n = ::readlink(candidate.c_str(), text.data(), text.size());
      if (n < 0 || size_t(n) >= text.size()) {
        out.where.result = Failure(r, ReplaceStatus::CreateFailed, n < 0 ? errno : ENAMETOOLONG);
        return out;
      }
      text.resize(size_t(n));
      struct stat folder {};
      if (::stat(resolved.empty() ? "/" : resolved.c_str(), &folder) != 0) {
        out.where.result = Failure(r, ReplaceStatus::CreateFailed, errno);
        return out;
      }
      if (info.st_uid != ::geteuid() && info.st_uid != folder.st_uid) {
        r.link = candidate;
        r.linkTarget = text[0] == '/' ? text : resolved + "/" + text;
        r.target.clear();
        out.where.result = Failure(r, ReplaceStatus::UntrustedLink, 0);
        return out;
      }
      if (!text.empty() && text[0] == '/') resolved.clear();
      std::vector<std::string> more = Components(text);
      pending.insert(pending.end(), more.begin(), more.end());
      finalFromLink = finalFromLink || final;
      continue;
    }
    resolved = statted = candidate;
    last = info;
    if (!final && !S_ISDIR(info.st_mode)) {
      r.target = candidate;
      out.where.result = Failure(r, ReplaceStatus::CreateFailed, ENOTDIR);
      return out;
    }
  }
  r.target = resolved.empty() ? "/" : resolved;
  if (missing) return out;
  if (statted == r.target) {
    out.info = last;
  } else if (::lstat(r.target.c_str(), &out.info) != 0) {
    out.where.result = Failure(r, ReplaceStatus::CreateFailed, errno);
    return out;
  }
  out.where.exists = true;
  if (!S_ISREG(out.info.st_mode)) {
    out.where.result = Failure(r, ReplaceStatus::NotAFile, 0);
  } else if ((out.info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    // Read-only for everybody is a refusal for everybody, root included.
    out.where.result = Failure(r, ReplaceStatus::ReadOnly, 0);
  } else if (::faccessat(AT_FDCWD, r.target.c_str(), W_OK, AT_EACCESS) != 0) {
    out.where.result = Failure(r, ReplaceStatus::ReadOnly, errno);
  }
  return out;
}

// The result of one way of saving; `fallBack` asks for writing in place instead.
struct Attempt {
  ReplaceResult result;
  bool fallBack = false;
};

Attempt Finish(ReplaceResult r, ReplaceMethod method, const std::string& folder, Temporary* t) {
  Attempt a;
  t->name.clear();  // it is the target now
  if (!t->fd.Close()) {
    a.result = Failure(r, ReplaceStatus::SyncFailed, errno);
    return a;
  }
  if (const int error = SyncFolder(folder)) {
    a.result = Failure(r, ReplaceStatus::SyncFailed, error);
    return a;
  }
  Reached(testing::Step::FolderSynced);
  r.status = ReplaceStatus::Ok;
  r.method = method;
  a.result = r;
  return a;
}

bool WriteAndSync(Temporary* t, const void* data, size_t size, ReplaceResult* r) {
  if (!WriteAllAt(t->fd.get(), static_cast<const char*>(data), size, 0)) {
    *r = Failure(*r, ReplaceStatus::WriteFailed, errno);
    return false;
  }
  Reached(testing::Step::Written);
  if (::fsync(t->fd.get()) != 0) {
    *r = Failure(*r, ReplaceStatus::SyncFailed, errno);
    return false;
  }
  Reached(testing::Step::Synced);
  return true;
}

Attempt CreateNew(const ReplaceResult& base, const void* data, size_t size) {
  Attempt a;
  ReplaceResult r = base;
  const std::string folder = FolderOf(r.target);
  Temporary t;
  if (const int error = OpenTemporary(folder, 0666, &t)) {
    a.result = Failure(r, ReplaceStatus::CreateFailed, error);
    return a;
  }
  Reached(testing::Step::TemporaryOpened);
  if (!WriteAndSync(&t, data, size, &r)) {
    a.result = r;
    return a;
  }
  if (t.name.empty()) {
    if (const int error = LinkUnnamed(t.fd.get(), r.target)) {
      // Someone made the file meanwhile: save over it by the rules for a file that exists.
      a.fallBack = error == EEXIST;
      a.result = Failure(r, ReplaceStatus::CreateFailed, error);
      return a;
    }
  } else if (::rename(t.name.c_str(), r.target.c_str()) != 0) {
    a.result = Failure(r, ReplaceStatus::CreateFailed, errno);
    return a;
  }
  Reached(testing::Step::Renamed);
  return Finish(r, ReplaceMethod::Created, folder, &t);
}

Attempt ReplaceByRename(const ReplaceResult& base, const struct stat& old, const void* data,
                        size_t size) {
  Attempt a;
  ReplaceResult r = base;
  const std::string folder = FolderOf(r.target);
  Temporary t;
  // Private until it has the old file's owner and mode.
  if (const int error = OpenTemporary(folder, 0600, &t)) {
    a.fallBack = error == EACCES || error == EPERM;
    a.result = Failure(r, ReplaceStatus::CreateFailed, error);
    return a;
  }
  Reached(testing::Step::TemporaryOpened);
  struct stat made {};
  if (::fstat(t.fd.get(), &made) != 0) {
    a.result = Failure(r, ReplaceStatus::CreateFailed, errno);
    return a;
  }
  // Owner first: a change of owner clears the set-id bits that the mode then sets.
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      ::fchown(t.fd.get(), old.st_uid, old.st_gid) != 0) {
    a.fallBack = errno == EPERM;
    a.result = Failure(r, ReplaceStatus::CreateFailed, errno);
    return a;
  }
  if (::fchmod(t.fd.get(), old.st_mode & 07777) != 0) {
    a.result = Failure(r, ReplaceStatus::CreateFailed, errno);
    return a;
  }
  if (!WriteAndSync(&t, data, size, &r)) {
    a.result = r;
    return a;
  }
  if (const int error = NameTemporary(folder, &t)) {
    a.result = Failure(r, ReplaceStatus::CreateFailed, error);
    return a;
  }
  if (::rename(t.name.c_str(), r.target.c_str()) != 0) {
    a.result = Failure(r, ReplaceStatus::CreateFailed, errno);
    return a;
  }
  Reached(testing::Step::Renamed);
  return Finish(r, ReplaceMethod::Renamed, folder, &t);
}

// The user's cache folder for backups of files whose own folder takes no new file.
std::string BackupCacheFolder() {
  std::string base;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
    base = cache;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    base = std::string(home) + "/.cache";
  else
    return "";
  std::string folder;
  for (const std::string& part : {base, std::string("wingloft"), std::string("backups")}) {
    folder = folder.empty() ? part : folder + "/" + part;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  }
  return folder;
}

// Copies the old content to a backup that survives a kill of the write that follows; the
// path of the backup, or "" with errno set.
std::string WriteBackup(const std::string& target, mode_t mode, const std::vector<char>& old) {
  int error = EACCES;
  for (int place = 0; place < 2; ++place) {
    // Beside the file, else (made only when needed) in the user's cache.
    std::string folder = FolderOf(target), backup = target + "~";
    if (place == 1) {
      if ((folder = BackupCacheFolder()).empty()) break;
      std::string escaped = target;
      for (char& c : escaped)
        if (c == '/') c = '%';
      backup = folder + "/" + escaped + "~";
    }
    Temporary t;
    if ((error = OpenTemporary(folder, 0600, &t)) != 0) continue;
    if (::fchmod(t.fd.get(), mode & 0777) != 0 ||
        !WriteAllAt(t.fd.get(), old.data(), old.size(), 0) || ::fsync(t.fd.get()) != 0) {
      error = errno;
      continue;
    }
    if ((error = NameTemporary(folder, &t)) != 0) continue;
    if (::rename(t.name.c_str(), backup.c_str()) != 0) {
      error = errno;
      continue;
    }
    t.name.clear();
    if ((error = SyncFolder(folder)) != 0) {
      ::unlink(backup.c_str());
      continue;
    }
    return backup;
  }
  errno = error;
  return "";
}

// Rewrites the file itself, so that its other names, owner and group stay, with the old
// content in a backup until the new one is on disk.
ReplaceResult WriteInPlace(const ReplaceResult& base, const void* data, size_t size) {
  ReplaceResult r = base;
  Fd file(::open(r.target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!file.valid() || ::fstat(file.get(), &info) != 0)
    return Failure(r, ReplaceStatus::CreateFailed, errno);
  if (!S_ISREG(info.st_mode)) return Failure(r, ReplaceStatus::NotAFile, 0);
  std::vector<char> old;
  if (!ReadAllAt(file.get(), &old)) return Failure(r, ReplaceStatus::BackupFailed, errno);
  const std::string backup = WriteBackup(r.target, info.st_mode, old);
  if (backup.empty()) return Failure(r, ReplaceStatus::BackupFailed, errno);
  Reached(testing::Step::BackupWritten);

  // On a failed write the old bytes go back where they were; they fit, as they did before.
  const auto restore = [&](ReplaceStatus status) {
    const int error = errno;
    if (WriteAllAt(file.get(), old.data(), old.size(), 0) &&
        ::ftruncate(file.get(), off_t(old.size())) == 0 && ::fsync(file.get()) == 0)
      ::unlink(backup.c_str());
    return Failure(r, status, error);
  };
  if (!WriteAllAt(file.get(), static_cast<const char*>(data), size, 0))
    return restore(ReplaceStatus::WriteFailed);
  Reached(testing::Step::WrittenInPlace);
  if (::ftruncate(file.get(), off_t(size)) != 0) return restore(ReplaceStatus::WriteFailed);
  Reached(testing::Step::CutToSize);
  // Unsynced, the new content may not be on disk: the backup stays.
  if (::fsync(file.get()) != 0 || !file.Close())
    return Failure(r, ReplaceStatus::SyncFailed, errno);
  Reached(testing::Step::SyncedInPlace);
  ::unlink(backup.c_str());
  Reached(testing::Step::BackupRemoved);
  r.status = ReplaceStatus::Ok;
  r.method = ReplaceMethod::InPlace;
  return r;
}

}  // namespace

ReplaceTarget ResolveReplaceTarget(const std::string& path) {
  return Resolve(path).where;
}

ReplaceResult ReplaceFile(const std::string& path, const void* data, size_t size) {
  // A second round only when a file appeared at the target during the first.
  for (int round = 0; round < 2; ++round) {
    const Resolved where = Resolve(path);
    const ReplaceResult& r = where.where.result;
    if (!r.ok()) return r;
    RemoveStaleTemporaries(FolderOf(r.target));
    if (!where.where.exists) {
      const Attempt a = CreateNew(r, data, size);
      if (a.fallBack) continue;
      return a.result;
    }
    // More names than this one: a new file would take only this name.
    if (where.info.st_nlink > 1) return WriteInPlace(r, data, size);
    const Attempt a = ReplaceByRename(r, where.info, data, size);
    if (!a.fallBack) return a.result;
    return WriteInPlace(r, data, size);
  }
  ReplaceResult r;
  r.error = EEXIST;
  return r;
}

std::string FailureReason(const ReplaceResult& r) {
  std::string why;
  switch (r.status) {
    case ReplaceStatus::Ok:
      return "";
    case ReplaceStatus::NotAFile: {
      struct stat info {};
      if (r.error == ENOENT)
        why = "it is a link to nothing (" + r.target + ")";
      else if (::stat(r.target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        why = "it is a folder";
      else
        why = "it is not a plain file";
      break;
    }
    case ReplaceStatus::ReadOnly:
      why = "the file is read-only";
      break;
    case ReplaceStatus::UntrustedLink:
      why = r.link + " is a link to " + r.linkTarget +
            " made by another user than you and the folder's owner; it is not followed";
      break;
    case ReplaceStatus::BackupFailed:
      why = std::string("no backup copy could be made to write the file in place (") +
            std::strerror(r.error) + ")";
      break;
    default:
      why = r.error ? std::strerror(r.error) : "failed";
      break;
  }
  return why;
}

std::string DescribeFailure(const std::string& path, const ReplaceResult& r) {
  if (r.ok()) return "";
  std::string line = "cannot write " + path + ": " + FailureReason(r);
  if (!r.target.empty() && r.target != path && r.status != ReplaceStatus::NotAFile)
    line += " (the file is " + r.target + ")";
  return line;
}

namespace testing {
void SetStepHook(StepHook hook) {
  stepHook = hook;
}
void SetUnnamedFilesUnavailable(bool unavailable) {
  unnamedFilesUnavailable = unavailable;
}
}  // namespace testing

}  // namespace files
