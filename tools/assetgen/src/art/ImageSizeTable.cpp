#include "art/ImageSizeTable.h"

#include <cstdio>
#include <fstream>
#include <rapidjson/document.h>
#include <sstream>

namespace assetgen {

ImageSizeTable::ImageSizeTable()
    : sizes_{
          // key: pixels; the scale of each key is fixed by the obstacle handler.
          {"roof_large", {320, 80}},              // 0.04 -> 12.8 x 3.2 m
          {"roof_large_mirrored", {320, 80}},     // 0.04
          {"roof_small", {400, 100}},             // 0.01 -> 4 x 1 m
          {"roof_small_mirrored", {400, 100}},    // 0.01
          {"stone_large", {120, 120}},            // 0.02 -> 2.4 m
          {"stone_medium", {80, 80}},             // 0.02 -> 1.6 m
          {"stone_small", {80, 80}},              // 0.01 -> 0.8 m
          {"large_pillar", {45, 250}},            // 0.04 -> 1.8 x 10 m
          {"wood_small", {60, 60}},               // 0.02 -> 1.2 m crate
          {"wood_medium", {200, 30}},             // 0.02 -> 4 x 0.6 m beam
          {"wood_large", {400, 36}},              // 0.02 -> 8 x 0.72 m beam
          {"pillar_foundation_large", {160, 60}}, // 0.02 -> 3.2 x 1.2 m
          {"stone_rectangle_large", {300, 80}},   // 0.02 -> 6 x 1.6 m
          {"stone_sphere", {100, 100}},           // 0.01 -> 1 m
          {"stone_sphere_large", {120, 120}},     // 0.02 -> 2.4 m
          {"pike_wood", {200, 100}},              // 0.01 -> 2 x 1 m
          {"pike_stone", {200, 100}},             // 0.01
          {"pike_metal", {200, 100}},             // 0.01
          {"catapult", {600, 320}},               // 0.01 -> 6 x 3.2 m
          {"catapult_hand", {340, 60}},           // 0.01
          {"glider", {670, 334}},                 // 0.02 -> the wing polygon's box
          {"troy_horse_base", {420, 360}},        // 0.01 -> 4.2 x 3.6 m
          {"troy_horse_wheel", {110, 110}},       // 0.01 -> wheel radius 0.55 m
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
    const rapidjson::Value* table = &doc;
    if (doc.HasMember("images") && doc["images"].IsObject()) {
        table = &doc["images"];
    }
    for (auto it = table->MemberBegin(); it != table->MemberEnd(); ++it) {
        const std::string key = it->name.GetString();
        const rapidjson::Value& v = it->value;
        int w = 0;
        int h = 0;
        if (v.IsObject()) {
            const char* wk = v.HasMember("width") ? "width" : "w";
            const char* hk = v.HasMember("height") ? "height" : "h";
            if (v.HasMember(wk) && v[wk].IsNumber() && v.HasMember(hk) && v[hk].IsNumber()) {
                w = static_cast<int>(v[wk].GetDouble() + 0.5);
                h = static_cast<int>(v[hk].GetDouble() + 0.5);
            }
        } else if (v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber()) {
            w = static_cast<int>(v[0].GetDouble() + 0.5);
            h = static_cast<int>(v[1].GetDouble() + 0.5);
        } else if (!v.IsObject() && !v.IsArray()) {
            continue; // version numbers, comments
        }
        if (sizes_.count(key) == 0) {
            continue;
        }
        if (w < 4 || h < 4 || w > 1000 || h > 1000) {
            std::fprintf(stderr, "assetgen: %s: bad size for \"%s\"; using %dx%d\n", path.c_str(),
                         key.c_str(), sizes_[key].width, sizes_[key].height);
            continue;
        }
        sizes_[key] = {w, h};
    }
}

ImageSizeTable::Size ImageSizeTable::get(const std::string& key) const {
    const auto it = sizes_.find(key);
    return it == sizes_.end() ? Size{64, 64} : it->second;
}

} // namespace assetgen
