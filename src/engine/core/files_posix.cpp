#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/strings.h"

namespace sv {

namespace {

std::string errno_text(int err) { return format("%d (%s)", err, std::strerror(err)); }

std::string parent_dir(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_link(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Temporary files are "<name>.tmp-" plus this many letters; "<name>.tmp" is what older builds
// left.
constexpr const char* kTempInfix = ".tmp";
constexpr int kTempLetters = 10;

std::string random_letters() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::string out;
  for (int i = 0; i < kTempLetters; ++i) out += kAlphabet[device() % (sizeof(kAlphabet) - 1)];
  return out;
}

bool is_temporary_name(const std::string& name, const std::string& target_name) {
  const std::string prefix = target_name + kTempInfix;
  if (name == prefix) return true;
  if (name.size() != prefix.size() + 1 + kTempLetters || name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name[prefix.size()] != '-') return false;
  for (size_t i = prefix.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// True when `path` is a file holding exactly `text`.
bool file_holds(const std::string& path, std::string_view text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<unsigned long long>(st.st_size) == text.size();
  size_t done = 0;
  char buffer[16384];
  while (same && done < text.size()) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof(buffer), text.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || std::memcmp(buffer, text.data() + done, static_cast<size_t>(n)) != 0) same = false;
    if (n > 0) done += static_cast<size_t>(n);
  }
  ::close(fd);
  return same;
}

}  // namespace

FileResult read_text_file(const std::string& path, std::string& out, std::string* error, size_t max_bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (error) *error = errno_text(err);
    // A link whose target is missing (a sync folder not mounted yet) is not a new install.
    if (err == ENOENT && is_link(path)) {
      if (error) *error = "link target missing: " + *error;
      return FILE_CANNOT_READ;
    }
    return err == ENOENT ? FILE_NOT_FOUND : FILE_CANNOT_READ;
  }
  auto too_large = [&](unsigned long long size, bool exact) {
    ::close(fd);
    if (error) {
      *error = format("%s%llu bytes, more than the %llu accepted", exact ? "" : "over ", size,
                      static_cast<unsigned long long>(max_bytes));
    }
    return FILE_TOO_LARGE;
  };
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<unsigned long long>(st.st_size) > max_bytes) {
    return too_large(static_cast<unsigned long long>(st.st_size), true);
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    // A file that grows while it is read, or one without a size (a device), stops at the limit.
    if (text.size() > max_bytes) return too_large(max_bytes, false);
    ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      if (error) *error = errno_text(err);
      return FILE_CANNOT_READ;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  out = std::move(text);
  return FILE_OK;
}

std::string resolve_link_target(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (n < 0) return current;
    std::string link(buffer.data(), static_cast<size_t>(n));
    current = (!link.empty() && link[0] == '/') ? link : parent_dir(current) + "/" + link;
  }
  return "";
}

FileResult write_text_file_atomic(const std::string& path, std::string_view text, std::string* error) {
  const std::string target = resolve_link_target(path);
  if (target.empty()) {
    if (error) *error = errno_text(ELOOP);
    return FILE_CANNOT_WRITE;
  }
  // Text the file already holds (start-up saves what it has just read) is written to the
  // temporary file all the same, so a full disk or a folder that takes no writes still shows,
  // but it is not synced and renamed: nothing waits for the disk to change nothing.
  const bool unchanged = file_holds(target, text);
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = target + kTempInfix + "-" + random_letters();
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    if (error) *error = errno_text(errno);
    return FILE_CANNOT_WRITE;
  }
  auto fail = [&](int err, int open_fd) {
    if (open_fd >= 0) ::close(open_fd);
    ::unlink(tmp.c_str());
    if (error) *error = errno_text(err);
    return FILE_CANNOT_WRITE;
  };
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno, fd);
    }
    done += static_cast<size_t>(n);
  }
  if (unchanged) {
    if (::close(fd) != 0) return fail(errno, -1);
    ::unlink(tmp.c_str());
    return FILE_OK;
  }
  // The data must be on the disk before the rename makes it the file.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOSYS) return fail(errno, fd);
  if (::close(fd) != 0) return fail(errno, -1);
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(errno, -1);

  // Make the rename itself durable; a failure here does not undo the write.
  int dfd = ::open(parent_dir(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
  return FILE_OK;
}

int remove_stale_temporary_files(const std::string& path, std::string* error) {
  const std::string target = resolve_link_target(path);
  if (target.empty()) return 0;
  const std::string folder = parent_dir(target);
  const std::string name = base_name(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (is_temporary_name(entry->d_name, name)) stale.push_back(folder + "/" + entry->d_name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& file : stale) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) continue;
    // Only a file can be what an interrupted write left; anything else is not ours to remove.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
    if (::unlink(file.c_str()) != 0) {
      if (error) *error = errno_text(errno);
      continue;
    }
    ++removed;
  }
  return removed;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

FolderLock::State FolderLock::acquire(const std::string& folder, std::string* error) {
  if (state_ == State::HELD) return state_;
#ifdef __EMSCRIPTEN__
  // One program per page; the page itself keeps a second tab out.
  (void)folder;
  (void)error;
  state_ = State::UNAVAILABLE;
#else
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    if (error) *error = errno_text(errno);
    state_ = State::UNAVAILABLE;
    return state_;
  }
  int rc;
  while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc == 0) {
    state_ = State::HELD;
    return state_;
  }
  const int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (error) *error = errno_text(err);
  state_ = err == EWOULDBLOCK ? State::BUSY : State::UNAVAILABLE;
#endif
  return state_;
}

}  // namespace sv
