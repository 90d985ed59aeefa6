#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <box2d/b2_math.h>

namespace engine {

/// A colour value of a scene's custom property: red, green, blue, alpha, 0 to 255 each.
struct CustomColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    friend bool operator==(const CustomColor&, const CustomColor&) = default;
};

/// One named value the scene editor attached to the scene, a body or a joint.
struct CustomProperty {
    using Value = std::variant<int, float, std::string, bool, b2Vec2, CustomColor>;

    std::string name;
    Value value;
};

} // namespace engine
