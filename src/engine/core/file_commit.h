// Told whenever a file has been written in full. The browser build hooks this to copy its data
// folder to IndexedDB, so a save survives a reload and a closed tab.
#pragma once
#include <functional>
#include <string>

namespace sv {

using FileCommitHook = std::function<void(const std::string& path)>;
// nullptr removes the hook.
void set_file_commit_hook(FileCommitHook hook);
void notify_file_committed(const std::string& path);

}  // namespace sv
