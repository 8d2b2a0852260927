#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

namespace sv {

namespace {
std::mutex g_mutex;
LogSink g_sink;

void emit(LogLevel level, const std::string& message) {
  std::string line;
  const char* prefix = level == LogLevel::Warning ? "WARNING: " : level == LogLevel::Error ? "ERROR: " : "";
  if (*prefix != '\0' && message.rfind(prefix, 0) != 0) line = prefix;
  line += message;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_sink) {
    g_sink(level, line);
  } else {
#ifdef __EMSCRIPTEN__
    // Straight to the page's printErr, one call a line as stderr gives: the runtime's stderr
    // passes each byte through its terminal in JavaScript, a cost at start-up.
    for (std::size_t from = 0;;) {
      const std::size_t end = line.find('\n', from);
      _emscripten_err(line.substr(from, end == std::string::npos ? std::string::npos : end - from).c_str());
      if (end == std::string::npos) break;
      from = end + 1;
    }
#else
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
#endif
  }
}
}  // namespace

void log_info(const std::string& message) { emit(LogLevel::Info, message); }
void log_warning(const std::string& message) { emit(LogLevel::Warning, message); }
void log_error(const std::string& message) { emit(LogLevel::Error, message); }

void set_log_sink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = std::move(sink);
}

}  // namespace sv
