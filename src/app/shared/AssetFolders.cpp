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

std::string AssetFolders::rootBeside(const std::filesystem::path& executableFolder) {
    // A build tree keeps the assets beside the game; an installed copy keeps them in the data
    // folder, at the same place relative to the game wherever the prefix is.
    std::error_code error;
    auto beside = executableFolder / "assets";
    if (std::filesystem::is_directory(beside, error)) {
        return beside.string();
    }
    auto installed = (executableFolder / TAVELORN_INSTALLED_ASSETS).lexically_normal();
    if (std::filesystem::is_directory(installed, error)) {
        return installed.string();
    }
    return beside.string();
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
    return rootBeside(executable.parent_path());
}

void AssetFolders::install(const std::string& root) {
    auto& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(root);
    files.setSearchPaths(searchOrder());
}

} // namespace tavelorn
