/*
 * Keeps one process-wide hook in a function-local static, built on first use; notifying without
 * one does nothing.
 */
#include "engine/core/file_commit.h"

namespace sv {

namespace {
FileCommitHook& hook() {
  static FileCommitHook h;
  return h;
}
}  // namespace

void set_file_commit_hook(FileCommitHook h) { hook() = std::move(h); }

void notify_file_committed(const std::string& path) {
  if (hook()) hook()(path);
}

}  // namespace sv
