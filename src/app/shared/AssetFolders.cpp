#include "app/shared/AssetFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/storage/FileUtils.h"

namespace tavelorn {

const std::vector<std::string>& AssetFolders::searchOrder() {
    static const std::vector<std::string> folders = {
        "common/sheets/",
        "common/fonts/",
        "common/spine/",
        "common/layer/",
        "common/missions/",
        "common/3d/",
        "common/particles/",
        "common/shaders/",
        "common/complex_obstacles/",
        "common/simple_obstacles/",
        "common/attachables/",
        "common/",
        "audio_ios_mac/",
        "audio_android/",
    };
    return folders;
}

std::string AssetFolders::findRoot() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the game sets the environment.
    if (const char* fromEnvironment = std::getenv("TAVELORN_ASSET_DIR");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "assets";
    }
    return (executable.parent_path() / "assets").string();
}

void AssetFolders::install(const std::string& root) {
    auto& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(root);
    files.setSearchPaths(searchOrder());
}

} // namespace tavelorn
