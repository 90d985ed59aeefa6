#pragma once

#include <string>
#include <vector>

namespace tavelorn {

/// Where the game's assets are and in which order their folders are searched.
class AssetFolders {
public:
    /// The asset folders, relative to the asset root, in lookup order.
    static const std::vector<std::string>& searchOrder();

    /// The asset root: $TAVELORN_ASSET_DIR when set, else "assets" beside the executable.
    static std::string findRoot();

    /// Sets the engine's resource root and search folders.
    static void install(const std::string& root);
};

} // namespace tavelorn
