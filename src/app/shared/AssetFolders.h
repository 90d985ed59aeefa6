#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavelorn {

/// Where the game's assets are and in which order their folders are searched.
class AssetFolders {
public:
    /// The asset folders, relative to the asset root, in lookup order.
    static const std::vector<std::string>& searchOrder();

    /// The asset root: $TAVELORN_ASSET_DIR when set, else the one found by rootBeside() for
    /// the running executable.
    static std::string findRoot();

    /// "assets" beside the executable when it is there (a build tree), else the installed data
    /// folder relative to it (bin/../share/tavelorn/assets); "assets" beside it when neither is.
    static std::string rootBeside(const std::filesystem::path& executableFolder);

    /// Sets the engine's resource root and search folders.
    static void install(const std::string& root);
};

} // namespace tavelorn
