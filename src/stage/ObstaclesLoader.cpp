/*
 * Reads the obstacle scenes into three in-memory lists and answers lookups and random picks from
 * them. load turns a fixed order of file names into entries whose id is their position, and a file
 * that fails still takes its place, so later ids do not shift. Getters and picks hand out
 * references into the lists, which another load invalidates, while the run rules' overrides copy
 * out an id, a distance and a height. The picks also change the two last-pick fields, which load
 * leaves as they are.
 */
#include "stage/ObstaclesLoader.h"

#include <utility>

#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/physics/PhysicsSceneLoader.h"
#include "engine/physics/SceneJson.h"
#include "stage/ObstacleNames.h"

namespace tavelorn {

namespace {

// Both ends are inclusive, so a level has last - first + 1 scenes: 31 - 17 + 1 = 15 for level 2.
struct LevelRange {
    int first;
    int last;
};

// Complex obstacle ids of world levels 1 to 3, and how many scene files each level has.
constexpr LevelRange LEVEL_RANGES[] = {{0, 16}, {17, 31}, {32, 56}};

// One static entry, so that a getter can return a valid reference even while its list is empty.
const ObstacleValue& emptyValue() {
    static const ObstacleValue empty;
    return empty;
}

} // namespace

ObstaclesLoader* ObstaclesLoader::sharedInstance() {
    static ObstaclesLoader* library = new ObstaclesLoader();
    return library;
}

ObstaclesLoader::ObstaclesLoader() = default;

std::vector<std::string> ObstaclesLoader::complexFileNames() {
    std::vector<std::string> names;
    for (int level = 1; level <= 3; ++level) {
        const LevelRange& range = LEVEL_RANGES[level - 1];
        // File numbers restart at 1 in each level while ids run on: "obstacle_2.1.json" is the
        // 18th name and so gets id 17 in load. Changing a range or this order renumbers the
        // obstacles.
        for (int n = 1; n <= range.last - range.first + 1; ++n) {
            names.push_back("complex_obstacles/obstacle_" + std::to_string(level) + "." +
                            std::to_string(n) + ".json");
        }
    }
    return names;
}

std::vector<std::string> ObstaclesLoader::simpleFileNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 20; ++n) {
        names.push_back("simple_obstacle_" + std::to_string(n) + ".json");
    }
    return names;
}

std::vector<std::string> ObstaclesLoader::attachableFileNames() {
    return {"troy_horse.json"};
}

void ObstaclesLoader::load() {
    load([](const std::string& name) {
        return engine::FileUtils::getInstance().getStringFromFile(name);
    });
}

void ObstaclesLoader::load(const FileReader& read) {
    obstacles_.clear();
    simpleObstacles_.clear();
    attachables_.clear();
    int id = 0;
    for (const std::string& name : complexFileNames()) {
        readObstacle(obstacles_, read(name), id++, name);
    }
    id = 0;
    for (const std::string& name : simpleFileNames()) {
        readObstacle(simpleObstacles_, read(name), id++, name);
    }
    for (const std::string& name : attachableFileNames()) {
        // readObstacle appends an entry whatever the content, so front() exists even for a missing
        // file, whose scene is then kept as a null tree.
        std::vector<ObstacleValue> scene;
        readObstacle(scene, read(name), 0, name);
        attachables_.push_back(std::move(scene.front().json));
    }
}

void ObstaclesLoader::readObstacle(std::vector<ObstacleValue>& list, const std::string& content,
                                   int id, const std::string& source) {
    ObstacleValue value;
    value.id = id;
    const std::string name = source.empty() ? "obstacle " + std::to_string(id) : source;
    if (content.empty()) {
        engine::log("obstacle scene %s: missing or empty; it places nothing", name.c_str());
    } else if (engine::PhysicsSceneLoader::parseJson(content, value.json, name)) {
        std::string error;
        // Text that parses can still fail this check. The tree is reset before the properties are
        // read below, so they come from the null tree and not from the refused scene.
        if (!engine::PhysicsSceneLoader::check(value.json, error)) {
            engine::log("obstacle scene %s: %s; it places nothing", name.c_str(), error.c_str());
            value.json = Json::Value();
        }
    }
    // Read the scene's own properties straight from the tree: the int value is the last int
    // entry whatever its name, the two floats go by name.
    const engine::CustomProperties properties = engine::scenejson::getCustomProperties(value.json);
    for (const engine::CustomProperty& property : properties.all()) {
        // The stored type decides before the name does: an int called like the distance property
        // sets intValue and leaves distance alone.
        if (const int* number = std::get_if<int>(&property.value)) {
            value.intValue = *number;
        } else if (const float* real = std::get_if<float>(&property.value)) {
            if (property.name == ObstacleNames::property_distance) {
                value.distance = *real;
            } else if (property.name == ObstacleNames::property_height) {
                value.height = *real;
            }
        }
    }
    list.push_back(std::move(value));
}

const ObstacleValue& ObstaclesLoader::find(const std::vector<ObstacleValue>& list, int id) {
    if (list.empty()) {
        return emptyValue();
    }
    // After load an entry's index is its id, so this direct hit serves every valid id. The scan
    // below covers lists numbered otherwise, and an id found nowhere, such as -1 or 57 among the
    // complex obstacles, gives the first entry.
    if (id >= 0 && static_cast<size_t>(id) < list.size() &&
        list[static_cast<size_t>(id)].id == id) {
        return list[static_cast<size_t>(id)];
    }
    for (const ObstacleValue& value : list) {
        if (value.id == id) {
            return value;
        }
    }
    return list.front();
}

const ObstacleValue& ObstaclesLoader::getObstacle(int id) const {
    return find(obstacles_, id);
}

const ObstacleValue& ObstaclesLoader::getSimpleObstacle(int id) const {
    return find(simpleObstacles_, id);
}

const ObstacleValue& ObstaclesLoader::getRandomObstacle(int level, std::mt19937& random) {
    // Levels 1 to 3 draw from their own id range; any other level draws from the whole list and
    // may repeat, but is still remembered as the last pick.
    if (level < 1 || level > 3) {
        if (obstacles_.empty()) {
            return emptyValue();
        }
        const int last = static_cast<int>(obstacles_.size()) - 1;
        lastComplexPick_ = engine::Random::intRange(random, 0, last);
        return obstacles_[static_cast<size_t>(lastComplexPick_)];
    }
    const LevelRange& range = LEVEL_RANGES[level - 1];
    int pick = engine::Random::intRange(random, range.first, range.last);
    // A repeat is shifted, not drawn again, so one call uses one draw and stays in the range: in
    // level 2 a second 20 becomes 21 and a second 31 becomes 30. The memory starts at 0, so a
    // first draw of 0 also moves on to 1.
    if (pick == lastComplexPick_) {
        pick = pick == range.last ? pick - 1 : pick + 1;
    }
    lastComplexPick_ = pick;
    return getObstacle(pick);
}

const ObstacleValue& ObstaclesLoader::getRandomSimpleObstacle(std::mt19937& random) {
    if (simpleObstacles_.empty()) {
        return emptyValue();
    }
    const int count = static_cast<int>(simpleObstacles_.size());
    int pick = static_cast<int>(engine::Random::next(random) % static_cast<uint32_t>(count));
    // With 20 entries a repeated 19 becomes 18 and any other repeat goes one up. With a single
    // entry, pick 0 equals count - 1 and drops to -1, which the check below puts back to 0.
    if (pick == lastSimplePick_) {
        pick = pick == count - 1 ? pick - 1 : pick + 1;
    }
    // A one-entry list has nowhere else to go.
    if (pick < 0) {
        pick = 0;
    }
    lastSimplePick_ = pick;
    return simpleObstacles_[static_cast<size_t>(pick)];
}

const Json::Value& ObstaclesLoader::getAttachable(size_t index) const {
    if (attachables_.empty()) {
        static const Json::Value empty;
        return empty;
    }
    return attachables_[index < attachables_.size() ? index : 0];
}

namespace {

// The id comes from the entry found, not from the one asked for: with the 20 simple scenes loaded,
// simpleObstacle(25) reports id 0.
ObstacleChoice choiceOf(const ObstacleValue& value) {
    return ObstacleChoice{value.id, value.distance, value.height};
}

} // namespace

ObstacleChoice ObstaclesLoader::randomObstacle(int level, std::mt19937& random) {
    return choiceOf(getRandomObstacle(level, random));
}

ObstacleChoice ObstaclesLoader::randomSimpleObstacle(std::mt19937& random) {
    return choiceOf(getRandomSimpleObstacle(random));
}

ObstacleChoice ObstaclesLoader::simpleObstacle(int id) {
    return choiceOf(getSimpleObstacle(id));
}

ObstacleChoice ObstaclesLoader::obstacle(int id) {
    return choiceOf(getObstacle(id));
}

} // namespace tavelorn
