#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"

namespace testsupport {

/// Collects engine log lines for the lifetime of the object, so a test can check that a fault
/// was reported with the right text.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

} // namespace testsupport
