/*
 * Diverts engine log lines into a mutex-guarded list from construction to destruction; readers get
 * copies or search under the same lock.
 */
#include "support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    previous_ = engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order of creation, since each puts back the sink it
    // replaced.
    engine::setLogSink(previous_);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace testsupport
