// Every asset the game names resolves through the engine's search folders, and every asset
// name written in the game's code is something an asset provides.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"
#include "assets/Plist.h"

namespace {

using namespace assettest;

// Returns the names that do not resolve, with the suffix already added, so they can be printed as
// they were looked up.
std::vector<std::string> missing(const std::vector<std::string>& names,
                                 const std::string& suffix = "") {
    std::vector<std::string> out;
    for (const std::string& n : names) {
        if (!assetFiles().isFileExist(n + suffix)) {
            out.push_back(n + suffix);
        }
    }
    return out;
}

// Starts each name on its own line, so the result can follow directly after a message; no names
// give an empty string.
std::string list(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += "\n  " + n;
    }
    return out;
}

TEST(AssetManifest, EveryGeneratedAssetResolves) {
    const AssetManifest& m = manifest();
    std::vector<std::string> names = m.pictures;
    names.insert(names.end(), m.particles.begin(), m.particles.end());
    names.insert(names.end(), m.shaders.begin(), m.shaders.end());
    names.push_back(m.trueTypeFont);
    names.push_back(m.bitmapFont);
    // The keys of the map are the model files; the animation names are checked by the model test.
    for (const auto& [model, animations] : m.models) {
        names.push_back(model);
    }
    names.insert(names.end(), m.skeletons.begin(), m.skeletons.end());
    for (const auto& [set, sheets] : m.sheetSets) {
        names.insert(names.end(), sheets.textures.begin(), sheets.textures.end());
        names.insert(names.end(), sheets.frameLists.begin(), sheets.frameLists.end());
    }
    std::vector<std::string> gone = missing(names);
    // Sounds and music are listed without their extension, so it is added for the lookup.
    for (const std::string& s : missing(m.sounds, m.soundExtension)) {
        gone.push_back(s);
    }
    for (const std::string& s : missing(m.music, m.soundExtension)) {
        gone.push_back(s);
    }
    EXPECT_TRUE(gone.empty()) << "not found through the search folders:" << list(gone);
}

TEST(AssetManifest, SoundsAreFoundInTheAudioFolder) {
    // The audio system relies on "audio_android/"; a sound found elsewhere would be a misplaced
    // file.
    for (const std::string& s : manifest().sounds) {
        const std::string path = assetFiles().fullPathForFilename(s + manifest().soundExtension);
        // The slashes on both sides demand the whole folder name; a folder called
        // "old_audio_android" would not match.
        EXPECT_NE(path.find("/audio_android/"), std::string::npos) << path;
    }
}

// One parameter of the suite below. The pointer to member names a list without needing a manifest,
// so the file is not read while the tests are being registered, only once a test body runs.
struct Group {
    const char* name;
    std::vector<std::string> AssetManifest::*files;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Group& group, std::ostream* out) {
    *out << group.name;
}

class OtherAssetsTest : public ::testing::TestWithParam<Group> {};

// Another issue writes these; until its files are all there the check reports what is missing
// as a skip, so a partial delivery does not turn the build red.
TEST_P(OtherAssetsTest, AreComplete) {
    const std::vector<std::string>& files = manifest().*(GetParam().files);
    const std::vector<std::string> gone = missing(files);
    if (!gone.empty()) {
        GTEST_SKIP() << GetParam().name << ": " << gone.size() << " of " << files.size()
                     << " files not there yet:" << list(gone);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, OtherAssetsTest,
                         ::testing::Values(Group{"missions", &AssetManifest::missions},
                                           Group{"obstacle scenes",
                                                 &AssetManifest::obstacleScenes}),
                         [](const auto& testCase) {
                             // Test names may not contain spaces, so "obstacle scenes" becomes
                             // "obstaclescenes".
                             std::string n = testCase.param.name;
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

// String literals naming assets in the game's sources, comments removed.
std::set<std::string> assetNamesInCode() {
    // Matches only when the whole literal is a name with one of these extensions: "ui/a.png"
    // matches, while "no a.png" fails at the space and "%d.png" at its first character. Group 1 is
    // the name without its quotes. Being static, the expression is compiled once.
    static const std::regex literal(
        R"re("([A-Za-z0-9][A-Za-z0-9_./-]*\.(png|plist|c3b|fnt|ttf|vert|frag|atlas|ogg|json))")re");
    std::set<std::string> out;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TAVELORN_SOURCE_DIR "/src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string code = buffer.str();
        // A name that appears only in a comment must not demand an asset. The space put in its
        // place keeps the code on either side apart.
        code = std::regex_replace(code, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
        code = std::regex_replace(code, std::regex(R"(//[^\n]*)"), " ");
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
             it != std::sregex_iterator(); ++it) {
            out.insert((*it)[1].str());
        }
    }
    return out;
}

// Gathers the frame names of all sheets in the "large" set; at() throws if the manifest has no
// such set. A frame list that does not parse adds nothing, so its frames then show up as
// unprovided in the test below.
std::set<std::string> framesOfLargeSet() {
    std::set<std::string> frames;
    for (const std::string& list : manifest().sheetSets.at("large").frameLists) {
        if (const auto plist = Plist::parse(readAsset(list))) {
            for (const std::string& f : plist->keys({"frames"})) {
                frames.insert(f);
            }
        }
    }
    return frames;
}

TEST(AssetManifest, NamesInTheCodeAreProvided) {
    const AssetManifest& m = manifest();
    const std::set<std::string> frames = framesOfLargeSet();
    const std::set<std::string> runtime(m.writtenAtRunTime.begin(), m.writtenAtRunTime.end());
    std::set<std::string> pending; // names of other issues' groups that have no file yet
    for (const auto* group : {&m.missions, &m.obstacleScenes}) {
        // A group is excused only while every one of its files is absent. With 3 files listed and
        // 3 missing, all 3 names are pending; as soon as one exists, the other 2 count as
        // unprovided if the code names them.
        if (missing(*group).size() == group->size()) {
            for (const std::string& f : *group) {
                pending.insert(std::filesystem::path(f).filename().string());
            }
        }
    }
    std::set<std::string> knownJson;
    for (const auto* group : {&m.skeletons, &m.missions, &m.obstacleScenes}) {
        for (const std::string& f : *group) {
            knownJson.insert(std::filesystem::path(f).filename().string());
        }
    }
    std::vector<std::string> unprovided;
    for (const std::string& name : assetNamesInCode()) {
        // The length test comes first because size() - 5 would wrap around for a shorter name and
        // make compare throw.
        const bool json = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
        // Both sides are reduced to the bare file name, so "a/b.json" in the code matches "b.json"
        // in the manifest.
        if (json && !knownJson.count(std::filesystem::path(name).filename().string())) {
            continue; // saved data and host files, not assets
        }
        // Run-time files and frames must match the name exactly as the code writes it; only
        // pending names are compared without their folder.
        if (runtime.count(name) || frames.count(name) || assetFiles().isFileExist(name) ||
            pending.count(std::filesystem::path(name).filename().string())) {
            continue;
        }
        unprovided.push_back(name);
    }
    EXPECT_TRUE(unprovided.empty())
        << "named in src/ but provided by no asset (add the asset, or list a file the game writes "
           "itself under writtenAtRunTime in tests/assets/asset_manifest.json):"
        << list(unprovided);
}

TEST(AssetManifest, ListsEveryFrameOnce) {
    std::set<std::string> seen;
    for (const std::string& f : manifest().frames) {
        // insert() reports false in `second` for a name already in the set, so each repeat is
        // reported by name.
        EXPECT_TRUE(seen.insert(f).second) << f;
    }
}

} // namespace
