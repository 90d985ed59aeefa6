#pragma once

#include <string>

namespace engine {

/// Saves the frame just drawn (the renderer's default target) as a PNG at a full path or a
/// path relative to the working folder. Logs what it did; false on failure.
class FrameCapture {
public:
    static bool saveFrame(const std::string& path);
};

} // namespace engine
