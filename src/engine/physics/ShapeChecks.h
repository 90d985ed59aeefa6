#pragma once

#include <string>
#include <vector>

#include <box2d/b2_math.h>

#include "engine/physics/SceneDescription.h"

/// What Box2D asserts about shapes and bodies, checked beforehand: the library aborts the
/// process on a failed assertion, so a scene file must never reach it with such data.
/// Each check returns an empty string when the data is acceptable, else the reason.
namespace engine::shapechecks {

/// 3 to 8 corners that, after merging near-duplicates, span a convex hull of real area.
std::string checkPolygon(const std::vector<b2Vec2>& vertices);

/// An open chain (at least 2 points) or a loop (at least 3), no two neighbours closer than
/// Box2D's linear slop.
std::string checkChain(const std::vector<b2Vec2>& vertices, bool loop);

/// A dynamic body's rotational inertia about its centre of mass must stay clearly positive
/// after every fixture is added (Box2D recomputes it each time) and after the mass data
/// written in the file is applied.
std::string checkBodyMass(const SceneDescription::Body& body);

} // namespace engine::shapechecks
