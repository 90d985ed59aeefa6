#pragma once

namespace engine {

/// Three floats: a 3-D position, a scale or Euler angles in degrees, as the caller says.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vec3 operator+(const Vec3& other) const {
        return {x + other.x, y + other.y, z + other.z};
    }
    constexpr Vec3 operator-(const Vec3& other) const {
        return {x - other.x, y - other.y, z - other.z};
    }
    constexpr Vec3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

} // namespace engine
