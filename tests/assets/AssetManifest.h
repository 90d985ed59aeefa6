#pragma once

#include <map>
#include <string>
#include <vector>

namespace assettest {

/// The committed list of every asset the game names (asset_manifest.json beside the tests).
struct AssetManifest {
    struct SheetSet {
        int maxSize = 0;
        std::vector<std::string> textures;
        std::vector<std::string> frameLists;
    };

    int version = 0;
    std::vector<std::string> searchPaths;
    std::map<std::string, SheetSet> sheetSets; // "large", "small"
    std::vector<std::string> frames;
    std::vector<std::string> pictures;
    std::vector<std::string> repeatingPictures;
    std::vector<std::string> writtenAtRunTime;
    std::vector<std::string> particles;
    std::map<std::string, std::vector<std::string>> models; // name -> animation names
    std::string trueTypeFont;
    std::string bitmapFont;
    std::vector<std::string> shaders;
    std::string soundExtension;
    std::vector<std::string> sounds;
    std::vector<std::string> loopingSounds;
    std::vector<std::string> music;
    std::vector<std::string> skeletons;
    std::vector<std::string> missions;
    std::vector<std::string> obstacleScenes;

    /// Parses the manifest; on failure `error` says what is wrong.
    static bool load(const std::string& path, AssetManifest& out, std::string& error);
};

/// The manifest of this build, loaded once.
const AssetManifest& manifest();

} // namespace assettest
