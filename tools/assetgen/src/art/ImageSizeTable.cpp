#include "art/ImageSizeTable.h"

#include <cstdio>
#include <fstream>
#include <rapidjson/document.h>
#include <sstream>

namespace assetgen {

ImageSizeTable::ImageSizeTable()
    : sizes_{
          // key: pixels; the scale of each key is fixed by the obstacle handler.
          {"roof_large", {350, 80}},              // 0.04 -> 14 x 3.2 m, high side left
          {"roof_large_mirrored", {350, 80}},     // 0.04
          {"roof_small", {600, 160}},             // 0.01 -> 6 x 1.6 m
          {"roof_small_mirrored", {600, 160}},    // 0.01
          {"stone_large", {160, 150}},            // 0.02 -> 3.2 x 3 m
          {"stone_medium", {100, 90}},            // 0.02 -> 2 x 1.8 m
          {"stone_small", {100, 80}},             // 0.01 -> 1 x 0.8 m
          {"large_pillar", {50, 250}},            // 0.04 -> 2 x 10 m
          {"wood_small", {100, 20}},              // 0.02 -> 2 x 0.4 m plank
          {"wood_medium", {200, 25}},             // 0.02 -> 4 x 0.5 m plank
          {"wood_large", {400, 30}},              // 0.02 -> 8 x 0.6 m beam
          {"pillar_foundation_large", {200, 80}}, // 0.02 -> 4 x 1.6 m
          {"stone_rectangle_large", {300, 120}},  // 0.02 -> 6 x 2.4 m
          {"stone_sphere", {120, 120}},           // 0.01 -> 1.2 m
          {"stone_sphere_large", {160, 160}},     // 0.02 -> 3.2 m
          {"pike_wood", {50, 140}},               // 0.01 -> a 0.5 x 1.4 m stake
          {"pike_stone", {70, 110}},              // 0.01 -> 0.7 x 1.1 m
          {"pike_metal", {30, 160}},              // 0.01 -> 0.3 x 1.6 m
          {"catapult", {626, 349}},               // 0.01 -> 6.26 x 3.49 m
          {"catapult_hand", {300, 60}},           // 0.01
          {"glider", {670, 334}},                 // 0.02 -> the wing polygon's box
          {"troy_horse_base", {435, 320}},        // 0.01 -> 4.35 x 3.2 m
          {"troy_horse_wheel", {120, 120}},       // 0.01 -> wheel radius 0.6 m
      } {}

void ImageSizeTable::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        std::fprintf(stderr, "assetgen: %s is not a JSON object; using default sizes\n",
                     path.c_str());
        return;
    }
    // Entries are {"key": ..., "width": w, "height": h} under "images", or {"file": "x.png", ...}
    // under "other" for the ride-on pictures.
    for (const char* section : {"images", "other"}) {
        if (!doc.HasMember(section) || !doc[section].IsArray()) {
            continue;
        }
        for (const auto& entry : doc[section].GetArray()) {
            if (!entry.IsObject()) {
                continue;
            }
            std::string key;
            if (entry.HasMember("key") && entry["key"].IsString()) {
                key = entry["key"].GetString();
            } else if (entry.HasMember("file") && entry["file"].IsString()) {
                key = entry["file"].GetString();
                if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) {
                    key.resize(key.size() - 4);
                }
            }
            if (sizes_.count(key) == 0) {
                std::fprintf(stderr, "assetgen: %s: no picture is drawn for \"%s\"\n", path.c_str(),
                             key.c_str());
                continue;
            }
            const bool numbers = entry.HasMember("width") && entry["width"].IsNumber() &&
                                 entry.HasMember("height") && entry["height"].IsNumber();
            const int w = numbers ? static_cast<int>(entry["width"].GetDouble() + 0.5) : 0;
            const int h = numbers ? static_cast<int>(entry["height"].GetDouble() + 0.5) : 0;
            if (w < 4 || h < 4 || w > 1000 || h > 1000) {
                std::fprintf(stderr, "assetgen: %s: bad size for \"%s\"; keeping %dx%d\n",
                             path.c_str(), key.c_str(), sizes_[key].width, sizes_[key].height);
                continue;
            }
            sizes_[key] = {w, h};
        }
    }
}

ImageSizeTable::Size ImageSizeTable::get(const std::string& key) const {
    const auto it = sizes_.find(key);
    return it == sizes_.end() ? Size{64, 64} : it->second;
}

} // namespace assetgen
