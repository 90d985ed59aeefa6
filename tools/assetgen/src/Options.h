#pragma once

#include <string>

namespace assetgen {

/// Command line of the generator.
struct Options {
    std::string outDir;      // asset root: common/..., audio_android/
    std::string reviewDir;   // contact sheet and world strip
    std::string fontFile;    // TrueType file shipped as font.ttf and used for drawn text
    std::string fontLicence; // licence text shipped beside it
    std::string sizesFile;   // obstacle picture sizes (optional file)
    std::string espeak = "espeak-ng";
    std::string stampFile;
    unsigned threads = 0; // 0: one per core
    bool skipAudio = false;

    /// Parses argv; prints usage and returns false on a bad command line.
    bool parse(int argc, char** argv);
};

} // namespace assetgen
