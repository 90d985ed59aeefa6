#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "engine/physics/SceneDescription.h"

namespace engine {

/// Turns a scene file's JSON tree into a checked SceneDescription, without touching a world.
class SceneParser {
public:
    /// Reads `scene` into `out`. A null tree is an empty scene. When anything in it would be
    /// rejected by Box2D (a malformed shape, a non-finite number, a joint to a missing body)
    /// returns false and names the first offending item and member in `error`.
    /// Joints of kinds we do not build (pulley, gear, mouse) are left out and noted in
    /// `notes`, which may be null.
    static bool parse(const Json::Value& scene, SceneDescription& out, std::string& error,
                      std::vector<std::string>* notes = nullptr);
};

} // namespace engine
