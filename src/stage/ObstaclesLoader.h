#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <json/value.h>

#include "rules/ObstacleLibrary.h"
#include "stage/ObstacleValue.h"

namespace tavelorn {

/// The obstacle library: every obstacle scene, read once at start-up.
///
/// Complex obstacles have ids 0..16 (world level 1, "complex_obstacles/obstacle_1.N.json"),
/// 17..31 (level 2, "obstacle_2.N.json") and 32..56 (level 3, "obstacle_3.N.json"); simple
/// obstacles 0..19 ("simple_obstacle_N+1.json"); attachable scene 0 is "troy_horse.json".
///
/// Threads: load() runs once, on the loading worker, before any run; afterwards the lists are
/// only read. The random picks change the last-pick memory and draw from the engine they are
/// given, so they belong to one thread at a time: the segment producer's, with its own engine.
class ObstaclesLoader final : public ObstacleLibrary {
public:
    /// Returns the file's whole text, or "" when there is none.
    using FileReader = std::function<std::string(const std::string& fileName)>;

    /// The process-wide library, created empty on first use and never destroyed.
    static ObstaclesLoader* sharedInstance();

    /// A separate, empty library (tests, tools).
    ObstaclesLoader();

    /// Reads every scene through the engine's file access (its search paths). Replaces what
    /// an earlier load read.
    void load();
    /// The same through another reader.
    void load(const FileReader& read);

    /// Appends the entry `id` made from one file's text to `list`. A missing, unparsable or
    /// physically invalid scene is logged under `source` and becomes an entry with a null tree.
    void readObstacle(std::vector<ObstacleValue>& list, const std::string& content, int id,
                      const std::string& source = "");

    /// The entry with that id, or the first entry when none has it (an empty entry while the
    /// list is empty).
    const ObstacleValue& getObstacle(int id) const;
    const ObstacleValue& getSimpleObstacle(int id) const;

    /// A random complex obstacle of a world level: uniform over 0..16, 17..31 or 32..56, never
    /// the previous pick twice in a row (a repeat moves to the next id, or the one before at
    /// the top of the range); any other level picks over the whole list without that rule.
    const ObstacleValue& getRandomObstacle(int level, std::mt19937& random);
    /// A random simple obstacle (a draw modulo the list size), never the previous one twice in
    /// a row.
    const ObstacleValue& getRandomSimpleObstacle(std::mt19937& random);

    /// Attachable scene `index`; an index at or beyond the list size means 0.
    const Json::Value& getAttachable(size_t index) const;

    const std::vector<ObstacleValue>& allObstacles() const { return obstacles_; }
    const std::vector<ObstacleValue>& allSimpleObstacles() const { return simpleObstacles_; }

    // The run rules' view of the library.
    ObstacleChoice randomObstacle(int level, std::mt19937& random) override;
    ObstacleChoice randomSimpleObstacle(std::mt19937& random) override;
    ObstacleChoice simpleObstacle(int id) override;
    ObstacleChoice obstacle(int id) override;

    /// The file names load() reads, in order: complex, simple, attachable.
    static std::vector<std::string> complexFileNames();
    static std::vector<std::string> simpleFileNames();
    static std::vector<std::string> attachableFileNames();

private:
    static const ObstacleValue& find(const std::vector<ObstacleValue>& list, int id);

    int lastComplexPick_ = 0;
    int lastSimplePick_ = 0;
    std::vector<ObstacleValue> obstacles_;
    std::vector<ObstacleValue> simpleObstacles_;
    std::vector<Json::Value> attachables_;
};

} // namespace tavelorn
