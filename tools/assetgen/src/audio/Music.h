#pragma once

#include <string>
#include <vector>

#include "audio/Dsp.h"

namespace assetgen {

struct MusicTrack {
    std::string name;
    Stereo samples;
};

/// The four music loops, all in D minor so that one can follow another: a calm menu theme and
/// three level themes of rising tempo and density (lyre, flute, bass, pad, frame drums). Each
/// is rendered circularly (notes and reverb that ring past the end wrap to the start), so the
/// file loops without a click. Lengths are 35 to 55 s.
std::vector<MusicTrack> makeMusic();

/// One track by index (0 menu, 1 to 3 the levels), for running them in parallel.
MusicTrack makeMusicTrack(int index);

} // namespace assetgen
