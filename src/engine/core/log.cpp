#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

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
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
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
