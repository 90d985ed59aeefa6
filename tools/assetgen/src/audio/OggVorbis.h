#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/Dsp.h"

namespace assetgen {

/// Ogg Vorbis at 44.1 kHz (variable bit rate at `quality`, -0.1 to 1). The stream serial number
/// comes from `name`, so equal input gives equal bytes.
std::vector<std::uint8_t> encodeVorbis(const Mono& samples, const std::string& name, float quality);
std::vector<std::uint8_t> encodeVorbis(const Stereo& samples, const std::string& name,
                                       float quality);

} // namespace assetgen
