#pragma once

#include <json/value.h>

namespace tavelorn {

/// One scene of the obstacle library. `distance` is the scene's horizontal length and
/// `height` its vertical drop, both from the scene's own "distance" and "height" properties;
/// `intValue` is the last integer property of the scene. An entry whose file was missing or
/// broken has a null `json` and zeros.
struct ObstacleValue {
    int id = 0;
    int intValue = 0;
    float distance = 0.0f;
    float height = 0.0f;
    Json::Value json;
};

} // namespace tavelorn
