#pragma once

#include <string>
#include <vector>

#include "audio/SoundEffects.h"

namespace assetgen {

/// The hero's voice, spoken by espeak-ng: six grunts, seven lines after a crash, seven shouts at
/// the start and three distance phrases, each shaped (a little warmth, a tight level) and
/// loudness-matched with the effects. False when the speech program fails.
bool makeVoices(const std::string& espeak, std::vector<Sound>& out);

} // namespace assetgen
