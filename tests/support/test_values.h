// Helpers the save and plant tests share: a whole file read or written, a disk that takes no
// more, and a value as a browser page hands it back.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/variant.h"

namespace sv::test {

inline std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_all(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// While it lives, no write of this process grows a file past `bytes`, as on a full disk (root is
// held to it as well, unlike to file modes).
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes = 16) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

// What a JavaScript page may hand back: every integer as a number.
inline Variant as_page_numbers(const Variant& v) {
  if (v.is_int()) return Variant(static_cast<double>(v.as_int()));
  if (const VariantArray* a = v.array()) {
    VariantArray out;
    for (const Variant& item : *a) out.push_back(as_page_numbers(item));
    return out;
  }
  if (const VariantDict* d = v.dictionary()) {
    VariantDict out;
    for (const auto& [key, item] : *d) out[key] = as_page_numbers(item);
    return out;
  }
  return v;
}

}  // namespace sv::test
