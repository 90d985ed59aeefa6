#pragma once

#include <functional>
#include <string>

namespace engine {

/// Receives each finished log line (no trailing newline). Called with a lock held, from whatever
/// thread logged, so a sink must be quick and must not log itself.
using LogSink = std::function<void(const std::string& line)>;

/// printf-style diagnostics, safe from any thread. Lines go to standard error unless a sink is set.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Replaces the sink; an empty sink restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace engine
