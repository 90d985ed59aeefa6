#pragma once

#include <memory>
#include <vector>

#include "app/events/EventDelegate.h"
#include "progression/Mission.h"
#include "progression/MissionEventType.h"

namespace engine {
class EventListenerCustom;
} // namespace engine

namespace tavelorn {
class Prefs;
} // namespace tavelorn

namespace tavelorn::missions {

class MissionLoader;

/// The player's three active missions: chosen from the mission table with a difficulty that
/// grows with the missions solved, advanced by the game events of the runs, and saved.
/// Main thread only.
class MissionCenter : public EventDelegate {
public:
    /// Reads "missions.json", loads the saved state from the game's preferences, chooses the
    /// missing missions and subscribes to "game_event".
    MissionCenter();
    /// The same on another table and other preferences (tests, tools).
    MissionCenter(std::shared_ptr<MissionLoader> loader, Prefs& prefs);
    ~MissionCenter() override;
    MissionCenter(const MissionCenter&) = delete;
    MissionCenter& operator=(const MissionCenter&) = delete;

    /// Reads the solved count and the saved active missions (with their progress), then
    /// chooses the missing ones.
    void load();
    /// Stores the solved count and the active missions, then flushes.
    void save();
    /// Drops the completed missions and fills the list up to three with missions of the current
    /// difficulty whose event no active mission has and which were not just completed; then
    /// saves. Ends even when the table cannot supply three (logged). A chosen mission starts
    /// afresh.
    void chooseMission();

    void onEventReceived(engine::EventCustom* event) override;

    /// Advances every active, not yet completed mission of that event.
    void updateMissionProgress(MissionEventType event, int amount);
    /// Counts the mission as solved and posts QuestCompletedEvent; the reward is paid at the end
    /// of the run.
    void completeMission(const std::shared_ptr<Mission>& mission);

    bool isAnyMissionCompleted() const;
    const std::vector<std::shared_ptr<Mission>>& getMissions() const { return missions_; }
    int getSolvedMissions() const { return solvedMissions_; }
    /// 0 below 10 solved missions, 1 below 20, 2 below 45, then a random one of the three.
    int getDifficulty() const;
    /// The start of a run: resets every active mission.
    void resetMissions();
    /// While a tutorial runs no event advances a mission: what the tutorial makes the player
    /// do is taught, not earned, and a mission it completed would have to be taken back.
    void setTutorialRunning(bool running) { tutorialRunning_ = running; }
    bool isTutorialRunning() const { return tutorialRunning_; }

private:
    Prefs& prefs_;
    int solvedMissions_ = 0;
    bool tutorialRunning_ = false;
    std::vector<std::shared_ptr<Mission>> missions_;
    std::shared_ptr<MissionLoader> loader_;
    engine::EventListenerCustom* listener_ = nullptr;
};

} // namespace tavelorn::missions
