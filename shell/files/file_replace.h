// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file on disk: the one routine through which the program and its tools create or
// replace any file a person sees (designs, paint schemes, exports, screenshots). A writer builds
// the whole content in memory and hands it to ReplaceFile; nothing else opens a file for
// writing (tests/shell/files/single_writer_test.cpp fails on any other call site).
//
// What a save guarantees:
// - Links: a symbolic link on the way is followed only when it belongs to the user or to the
//   owner of the folder it sits in (the kernel's protected-symlinks rule, applied to every
//   link, so that root saving into a shared folder never writes through a link another user
//   planted). Otherwise nothing is written and the result names the link and its target.
// - Replacing: the content goes to an unnamed file in the target's folder (O_TMPFILE), is
//   synced, gets a name only when complete and is renamed over the target; the folder is then
//   synced. A kill at any point leaves the old file whole. Where the file system has no
//   O_TMPFILE, a named hidden temporary is used; one left by a killed save (no process holds
//   its lock any more) is removed by the next save into that folder.
// - Kept: mode, owner and group of the file replaced; the other names of a hard-linked file.
//   A file with more than one name, one whose owner or group the user could not give back to
//   a new file, and a writable file in a folder the user cannot write to, are written in place
//   after a backup copy (beside the file as NAME~, or in the user's cache folder when the
//   folder is not writable); the backup is removed once the new content is on disk, and stays
//   only when the save is killed half-way or its sync fails, as the copy to recover from. A
//   write that fails in place puts the old content back.
// - Refused: a target that is not a plain file (folder, device, pipe), a file without any
//   write permission (for root too), a link that leads nowhere, a missing folder.
#pragma once

#include <cstddef>
#include <string>

namespace files {

enum class ReplaceStatus {
  Ok,
  NotAFile,       // the target is a folder, device or pipe, or a link to nothing
  ReadOnly,       // the file has no write permission
  UntrustedLink,  // a link owned by someone else than the user and the folder's owner
  CreateFailed,   // no file could be made or opened (missing folder, permissions, ...)
  BackupFailed,   // writing in place was needed and no backup copy could be made
  WriteFailed,    // the content could not be written (full disk, size limit, ...)
  SyncFailed,     // the content could not be flushed to disk or the file not closed
};

enum class ReplaceMethod {
  None,     // nothing written
  Created,  // a new file (there was none)
  Renamed,  // a complete new file renamed over the old one
  InPlace,  // the old file rewritten, after a backup
};

struct ReplaceResult {
  ReplaceStatus status = ReplaceStatus::CreateFailed;
  ReplaceMethod method = ReplaceMethod::None;
  int error = 0;           // errno of the call that failed; 0 for a refusal by rule
  std::string target;      // the file really written (or to be written): links followed
  std::string link;        // for UntrustedLink: the link that was not followed
  std::string linkTarget;  // ... and where it points
  bool ok() const { return status == ReplaceStatus::Ok; }
};

// Writes the `size` bytes at `data` to `path` as above.
ReplaceResult ReplaceFile(const std::string& path, const void* data, size_t size);

// Where a save to `path` would go, by the same rules, without writing anything: `target` is
// the file's real path (absolute, every link followed), `status` Ok or the refusal a save
// would meet. `exists` says whether there is a file there already.
struct ReplaceTarget {
  ReplaceResult result;
  bool exists = false;
};
ReplaceTarget ResolveReplaceTarget(const std::string& path);

// Why a save failed, in a few words ("it is a folder", "No space left on device", ...).
std::string FailureReason(const ReplaceResult& result);
// One line for an error report: "cannot write PATH: why".
std::string DescribeFailure(const std::string& path, const ReplaceResult& result);

// Seams for the tests, unused by the program.
namespace testing {
// The steps of a save at which the disk's state changes; the hook runs after each.
enum class Step {
  StaleRemoved,     // a killed save's temporary removed
  TemporaryOpened,  // the new file exists, unnamed (or under its temporary name)
  Written,
  Synced,
  Named,    // the unnamed file got its temporary name
  Renamed,  // the new file has the target's name
  FolderSynced,
  BackupWritten,   // in place: the old content is safe in the backup
  WrittenInPlace,  // in place: the new bytes are over the old ones, not yet cut to size
  CutToSize,
  SyncedInPlace,
  BackupRemoved,
};
using StepHook = void (*)(Step);
void SetStepHook(StepHook hook);
// Behave as on a file system without O_TMPFILE.
void SetUnnamedFilesUnavailable(bool unavailable);
}  // namespace testing

}  // namespace files
