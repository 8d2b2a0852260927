// Whole files in and out of the data folder: reading with a size limit, atomic replacement,
// clearing what an interrupted write left, and the folder lock a running application holds.
// One implementation serves the desktop and the browser (Emscripten's file system is POSIX);
// it lives in files_posix.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sv {

// Told whenever a file has been written in full (the browser copies its data folder to
// IndexedDB then). EngineServices holds the application's one.
using FileCommitHook = std::function<void(const std::string& path)>;

// Result codes; 0 means success. The numbers are shared with ConfigResult.
enum FileResult : int {
  FILE_OK = 0,
  FILE_NOT_FOUND = 1,    // nothing at the path
  FILE_CANNOT_READ = 2,  // something is there but could not be read (a link to a missing target too)
  FILE_CANNOT_WRITE = 4,
  FILE_TOO_LARGE = 5,    // larger than the reader accepts; it was not read
};

// Reads a whole file into `out`. A file over `max_bytes` is learnt without reading it (`error`
// then names the size). On failure `out` is untouched and `error` holds the reason.
FileResult read_text_file(const std::string& path, std::string& out, std::string* error = nullptr,
                          size_t max_bytes = SIZE_MAX);

// Replaces the file at `path` with `text` so that a crash or a full disk leaves either the old
// file or the new one. The text goes to a new temporary file beside the target, created with
// O_EXCL | O_NOFOLLOW under a name nobody can guess (a link planted there is never followed),
// is synced and renamed over the target. When `path` is a symbolic link the link stays and its
// target is replaced (a save linked into a sync folder keeps updating).
FileResult write_text_file_atomic(const std::string& path, std::string_view text, std::string* error = nullptr);

// The file a link at `path` ends at (links followed, relative ones against their own folder);
// `path` itself when it is not a link. Empty for a loop of links.
std::string resolve_link_target(const std::string& path);

// Removes the temporary files that interrupted writes of `path` left beside it (or beside its
// link's target). Only regular files and links are removed, links themselves never followed.
// Call it only while holding the folder's lock: another writer's file in progress looks the same.
// How many were removed; on failure `error` holds the reason.
int remove_stale_temporary_files(const std::string& path, std::string* error = nullptr);

// An exclusive lock on a folder, held from acquire() until the object goes away: a second
// process asking for the same folder is told BUSY at once.
class FolderLock {
 public:
  enum class State { NOT_TRIED, HELD, BUSY, UNAVAILABLE };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // UNAVAILABLE when the folder cannot be opened or the file system has no locks (the reason
  // in `error`); the caller then runs without one.
  State acquire(const std::string& folder, std::string* error = nullptr);
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::NOT_TRIED;
};

}  // namespace sv
