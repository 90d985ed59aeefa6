/*
 * Reads the JSON asset list into an AssetManifest and hands one shared copy to the tests. Loading
 * checks the file and its version first, then copies the sections one after another, and at the
 * end insists on the few sections the tests cannot do without. A failed load comes back as false
 * with a message, which the shared accessor turns into an exception.
 */
#include "assets/AssetManifest.h"

#include <fstream>
#include <rapidjson/document.h>
#include <sstream>
#include <stdexcept>

namespace assettest {

namespace {

// Collects the string elements of the array under `key`. An absent key or a value that is no array
// gives an empty list, and elements of another type are skipped. `doc` has to be a JSON object,
// because rapidjson asserts that in HasMember.
std::vector<std::string> strings(const rapidjson::Value& doc, const char* key) {
    std::vector<std::string> out;
    if (doc.HasMember(key) && doc[key].IsArray()) {
        for (const auto& v : doc[key].GetArray()) {
            if (v.IsString()) {
                out.emplace_back(v.GetString());
            }
        }
    }
    return out;
}

} // namespace

// Meant for a fresh `out`: the lists are replaced, but sheet sets and models are added to the maps
// by key. `error` is written only on failure.
bool AssetManifest::load(const std::string& path, AssetManifest& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(buffer.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = path + " is not a JSON object";
        return false;
    }
    // Checked before anything is stored, so a failure up to here leaves `out` untouched; the final
    // check below can fail with `out` already filled.
    if (!doc.HasMember("version") || !doc["version"].IsInt() || doc["version"].GetInt() != 1) {
        error = path + ": unknown manifest version";
        return false;
    }
    out.version = 1;
    out.searchPaths = strings(doc, "searchPaths");
    if (doc.HasMember("sheetSets") && doc["sheetSets"].IsObject()) {
        const auto& sets = doc["sheetSets"];
        for (auto it = sets.MemberBegin(); it != sets.MemberEnd(); ++it) {
            SheetSet set;
            if (it->value.HasMember("maxSize") && it->value["maxSize"].IsInt()) {
                set.maxSize = it->value["maxSize"].GetInt();
            }
            set.textures = strings(it->value, "textures");
            set.frameLists = strings(it->value, "frameLists");
            out.sheetSets[it->name.GetString()] = set;
        }
    }
    out.frames = strings(doc, "frames");
    out.pictures = strings(doc, "pictures");
    out.repeatingPictures = strings(doc, "repeatingPictures");
    out.writtenAtRunTime = strings(doc, "writtenAtRunTime");
    out.particles = strings(doc, "particles");
    if (doc.HasMember("models") && doc["models"].IsObject()) {
        const auto& models = doc["models"];
        for (auto it = models.MemberBegin(); it != models.MemberEnd(); ++it) {
            // A model without animations still gets its entry with an empty list, and the model
            // test then expects exactly no animations.
            out.models[it->name.GetString()] = strings(it->value, "animations");
        }
    }
    if (doc.HasMember("fonts") && doc["fonts"].IsObject()) {
        const auto& f = doc["fonts"];
        out.trueTypeFont =
            f.HasMember("trueType") && f["trueType"].IsString() ? f["trueType"].GetString() : "";
        out.bitmapFont =
            f.HasMember("bitmap") && f["bitmap"].IsString() ? f["bitmap"].GetString() : "";
    }
    out.shaders = strings(doc, "shaders");
    out.soundExtension = doc.HasMember("soundExtension") && doc["soundExtension"].IsString()
                             ? doc["soundExtension"].GetString()
                             : "";
    out.sounds = strings(doc, "sounds");
    out.loopingSounds = strings(doc, "loopingSounds");
    out.music = strings(doc, "music");
    out.skeletons = strings(doc, "skeletons");
    out.missions = strings(doc, "missions");
    out.obstacleScenes = strings(doc, "obstacleScenes");
    // Counts distinct names, since a repeated sheet set name overwrites the map entry.
    if (out.searchPaths.empty() || out.sheetSets.size() != 2 || out.frames.empty()) {
        error = path + ": search paths, the two sheet sets and the frames are required";
        return false;
    }
    return true;
}

const AssetManifest& manifest() {
    // A function-local static is initialised once, even with several threads. If the lambda
    // throws, it stays uninitialised and the next call tries to load again.
    static const AssetManifest loaded = [] {
        AssetManifest m;
        std::string error;
        if (!AssetManifest::load(TAVELORN_ASSET_MANIFEST, m, error)) {
            // Test code: there is nothing to test without the manifest.
            throw std::runtime_error(error);
        }
        return m;
    }();
    return loaded;
}

} // namespace assettest
