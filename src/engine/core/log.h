// Plain-text log lines on standard error. Warnings and errors carry a "WARNING: " / "ERROR: "
// prefix unless the message already starts with it. Tests may install a sink to read the lines.
#pragma once

#include <functional>
#include <string>

namespace sv {

enum class LogLevel { Info, Warning, Error };

void log_info(const std::string& message);
void log_warning(const std::string& message);
void log_error(const std::string& message);

// The sink receives each finished line (prefix included, no newline). nullptr restores stderr.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void set_log_sink(LogSink sink);

}  // namespace sv
