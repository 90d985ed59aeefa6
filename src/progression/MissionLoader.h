#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "progression/Mission.h"

namespace tavelorn::missions {

/// The mission table, read from "missions.json" through the engine's search paths, kept in file
/// order and split by difficulty: easy (0), medium (1) and hard (any other value).
/// Main thread only.
class MissionLoader {
public:
    /// "missions.json".
    static const std::string mission_file;

    /// Reads the table at once (loadMissions).
    MissionLoader();
    /// A table from a document already in memory (tests, tools); `source` names it in the log.
    MissionLoader(const std::string& text, const std::string& source);

    /// Replaces the lists with the content of mission_file. A missing, empty or broken file
    /// leaves them empty; a broken member is logged and read as its default.
    void loadMissions();
    void loadMissions(const std::string& text, const std::string& source);
    /// loadMissions() on another thread. Touch the loader only once the future is ready; the
    /// game itself loads synchronously.
    std::future<void> loadMissionsAsync();

    /// Reseeds lrand48 from the clock (see setReseedFromClock), then a uniform pick from the list
    /// of that difficulty; empty when that list is empty.
    std::shared_ptr<Mission> randomMission(int difficulty);

    /// A uniform pick, by lrand48 and without reseeding, among the missions of that difficulty
    /// that `qualifies` accepts; empty when none does.
    std::shared_ptr<Mission> drawMission(int difficulty,
                                         const std::function<bool(const Mission&)>& qualifies);

    /// srand48(time(nullptr)) unless reseeding was switched off.
    static void reseed();

    /// Missions are drawn from lrand48 reseeded from the clock, so that they differ between
    /// launches. A reproducible run (--seed) switches that off and keeps lrand48's own sequence.
    static void setReseedFromClock(bool enabled);

    /// First mission with that id in file order, or empty.
    std::shared_ptr<Mission> findMission(int id) const;

    /// Every mission in file order.
    const std::vector<std::shared_ptr<Mission>>& getMissions() const { return missions_; }
    /// The list a difficulty draws from: easy for 0, medium for 1, hard for any other value.
    const std::vector<std::shared_ptr<Mission>>& getMissions(int difficulty) const;

    /// "score", "catapult", ... as in the table; any other text gives Score.
    static MissionEventType parseMissionEventType(const std::string& text);
    /// "trick", "reach", "collect"; any other text gives Trick.
    static MissionType parseMissionType(const std::string& text);
    /// True (accumulates over runs) unless the text is "single-run".
    static bool parseMissionDuration(const std::string& text);
    static int parseMissionDifficulty(int difficulty) { return difficulty; }
    /// A new mission of the class for the type; any type other than Reach and Collect gives a
    /// TrickMission.
    static std::shared_ptr<Mission> createMission(MissionType type);

    /// Parses a mission table document. Never fails: problems are logged with `source`, the
    /// mission index and the member, and read as defaults.
    static std::vector<std::shared_ptr<Mission>> parseMissions(const std::string& text,
                                                               const std::string& source);

private:
    std::vector<std::shared_ptr<Mission>> missions_;
    std::vector<std::shared_ptr<Mission>> easy_;
    std::vector<std::shared_ptr<Mission>> medium_;
    std::vector<std::shared_ptr<Mission>> hard_;
};

} // namespace tavelorn::missions
