#pragma once

#include <string>

#include "audio/Dsp.h"

namespace assetgen {

/// How a line is spoken by espeak-ng.
struct SpeechStyle {
    std::string voice = "en-us+m3";
    int wordsPerMinute = 165;
    int pitch = 50; // 0 to 99
};

/// Speaks `text` with the espeak-ng program (run directly, no shell) and returns it at 44.1 kHz.
/// False when the program cannot be run or gives no sound.
bool speak(const std::string& program, const std::string& text, const SpeechStyle& style,
           Mono& out);

} // namespace assetgen
