#pragma once

#include <string>
#include <vector>

#include <box2d/b2_math.h>
#include <json/value.h>

#include "engine/physics/CustomProperties.h"

/// Readers for the value encodings of scene files. Every reader accepts any JSON value without
/// throwing: a member that is missing or of the wrong kind yields the fallback, which is the
/// format's own default for a missing member.
namespace engine::scenejson {

/// The member `key` of `object`, or null when `object` is not an object or has no such member.
const Json::Value* member(const Json::Value& object, const char* key);

/// A float written as a number or as eight hex digits holding its IEEE-754 bits.
bool readFloat(const Json::Value& value, float& out);
/// A vector written as {"x": n, "y": n}, or the zero vector written as a plain number.
bool readVec2(const Json::Value& value, b2Vec2& out);

float getFloat(const Json::Value& object, const char* key, float fallback);
int getInt(const Json::Value& object, const char* key, int fallback);
bool getBool(const Json::Value& object, const char* key, bool fallback);
std::string getString(const Json::Value& object, const char* key, const std::string& fallback);
b2Vec2 getVec2(const Json::Value& object, const char* key, b2Vec2 fallback = b2Vec2(0.0f, 0.0f));

/// Parallel arrays {"x": [...], "y": [...]}; the count is the length of x. A missing member
/// gives an empty list; a malformed one (y too short, an element that is not a float) false.
bool getVec2Array(const Json::Value& object, const char* key, std::vector<b2Vec2>& out);

/// The "customProperties" list of an object. Entries without a name or a known value kind
/// are dropped.
CustomProperties getCustomProperties(const Json::Value& object);

} // namespace engine::scenejson
