/*
 * Keeps the player's active missions: restores them from the preferences, feeds them amounts from
 * game events and fills free places with new ones. An event is mapped to a mission event type and
 * an amount, which goes to the unfinished missions of that type. A mission that reaches its goal
 * raises the solved count and is announced, yet stays in the list until chooseMission replaces it.
 * The solved count in turn decides how hard the next missions are.
 */
#include "progression/MissionCenter.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/CrashEvent.h"
#include "app/events/DistanceEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/QuestCompletedEvent.h"
#include "app/events/ScoreEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "app/events/TrickEvent.h"
#include "app/shared/PreferenceKeys.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "progression/MissionLoader.h"
#include "progression/MissionStateDocument.h"
#include "progression/Prefs.h"

namespace tavelorn::missions {

namespace {

constexpr size_t active_missions = 3;

// The table's missions are templates: an active mission is a copy, so that choosing a mission
// again later in the same launch starts it afresh instead of already completed.
std::shared_ptr<Mission> copyOf(const Mission& mission) {
    // Progress and completion are left out, so the copy starts with those of a new mission. A
    // descriptive field added to Mission must be copied here too.
    auto copy = MissionLoader::createMission(mission.type);
    copy->id = mission.id;
    copy->description = mission.description;
    copy->type = mission.type;
    copy->difficulty = mission.difficulty;
    copy->event = mission.event;
    copy->multiRun = mission.multiRun;
    copy->reward = mission.reward;
    copy->goal = mission.goal;
    return copy;
}

// Returns false and leaves the event untouched for a trick that no mission counts.
bool trickEvent(events::TrickType trick, MissionEventType& event) {
    switch (trick) {
    case events::TrickType::Backflip:
        event = MissionEventType::Backflip;
        return true;
    case events::TrickType::CatapultLaunch:
        event = MissionEventType::Catapult;
        return true;
    case events::TrickType::SlideThru:
        event = MissionEventType::Slide;
        return true;
    case events::TrickType::Sprint:
        event = MissionEventType::Sprint;
        return true;
    case events::TrickType::DoubleJump:
        event = MissionEventType::Jump;
        return true;
    case events::TrickType::Horse:
        event = MissionEventType::Horse;
        return true;
    case events::TrickType::Glider:
        event = MissionEventType::Glider;
        return true;
    }
    return false;
}

} // namespace

MissionCenter::MissionCenter()
    : MissionCenter(std::make_shared<MissionLoader>(), Prefs::instance()) {}

MissionCenter::MissionCenter(std::shared_ptr<MissionLoader> loader, Prefs& prefs)
    : prefs_(prefs), loader_(std::move(loader)) {
    // Loading comes before subscribing, so no event can arrive while the list is still being
    // built. It ends in chooseMission, so constructing the center also writes the preferences.
    load();
    listener_ = events::subscribeGameEvents(this);
}

MissionCenter::~MissionCenter() {
    // The subscription was made with a pointer to this object, so it must end before the object
    // does.
    events::unsubscribeGameEvents(listener_);
}

void MissionCenter::load() {
    solvedMissions_ = prefs_.loadData<int>(key_solved_missions, "0");
    missions_.clear();
    const std::string text = prefs_.loadData<std::string>(key_missions, "");
    if (!text.empty()) {
        std::vector<MissionStateDocument::Entry> entries;
        bool damaged = false;
        MissionStateDocument::read(text, "\"" + key_missions + "\"", entries, damaged);
        // This has to happen before chooseMission below, whose save writes over the same key.
        if (damaged) {
            prefs_.keepDamaged(key_missions);
        }
        for (const auto& entry : entries) {
            const auto found = loader_->findMission(entry.missionId);
            if (!found) {
                engine::log("MissionCenter: saved mission %d is not in the table, skipped",
                            entry.missionId);
                continue;
            }
            // The saved progress goes directly to the mission and not through
            // updateMissionProgress, so a mission that completes here neither raises the solved
            // count again nor posts an event.
            auto mission = copyOf(*found);
            // A saved progress at or above the goal completes the mission again.
            mission->update(static_cast<float>(entry.missionProgress));
            missions_.push_back(std::move(mission));
        }
    }
    // Drops the missions completed above and fills up the list, which also covers a first launch
    // with nothing saved.
    chooseMission();
}

void MissionCenter::save() {
    prefs_.saveData(key_solved_missions, solvedMissions_);
    prefs_.saveData(key_missions, MissionStateDocument::write(missions_));
    prefs_.flush();
}

void MissionCenter::chooseMission() {
    // Remembered for this call, so that a mission just finished is not drawn again at once.
    std::vector<std::shared_ptr<Mission>> justCompleted;
    std::erase_if(missions_, [&](const std::shared_ptr<Mission>& mission) {
        if (mission->completed) {
            justCompleted.push_back(mission);
            return true;
        }
        return false;
    });

    // Looks at the live list, so each mission added by the loop below blocks its event for the
    // next draw. Finished missions are compared by id because the active ones are copies, not the
    // table's own objects.
    const auto qualifies = [&](const Mission& candidate) {
        const bool eventTaken =
            std::any_of(missions_.begin(), missions_.end(),
                        [&](const auto& active) { return active->event == candidate.event; });
        const bool justDone =
            std::any_of(justCompleted.begin(), justCompleted.end(),
                        [&](const auto& done) { return done->id == candidate.id; });
        return !eventTaken && !justDone;
    };

    // Drawing among the candidates that qualify picks each of them as often as redrawing until
    // one qualifies would, but it ends, and it needs no new clock second between draws.
    int difficulty = getDifficulty();
    MissionLoader::reseed();
    std::set<int> exhausted;
    while (missions_.size() < active_missions) {
        const auto candidate = loader_->drawMission(difficulty, qualifies);
        if (candidate) {
            missions_.push_back(copyOf(*candidate));
            exhausted.clear();
            continue;
        }
        exhausted.insert(difficulty);
        // The search steps down to 0 and then back to 1. From 2 it tries 2, 1, 0 and stops, as 1
        // is already exhausted; from 0 it tries 0 and 1 and stops without reaching 2.
        const int next = difficulty == 0 ? 1 : difficulty - 1;
        if (exhausted.count(next) != 0) {
            engine::log("MissionCenter: the mission table has no fitting mission left, %zu of %zu "
                        "active",
                        missions_.size(), active_missions);
            break;
        }
        difficulty = next;
    }
    // Saves even when the table ran out and fewer than three missions are active.
    save();
}

void MissionCenter::onEventReceived(engine::EventCustom* event) {
    const events::BaseEvent* base = events::gameEventOf(event);
    if (base == nullptr) {
        return;
    }
    switch (base->getType()) {
    case events::TrickEvent::CODE: {
        MissionEventType missionEvent = MissionEventType::None;
        if (trickEvent(static_cast<const events::TrickEvent*>(base)->trick, missionEvent)) {
            // A trick counts as one, as do adrenaline and treasure below; the other progress
            // events bring their own amount.
            updateMissionProgress(missionEvent, 1);
        }
        break;
    }
    case events::CrashEvent::CODE:
        updateMissionProgress(MissionEventType::Crash,
                              static_cast<const events::CrashEvent*>(base)->distance);
        break;
    case events::ThunderCollectedEvent::CODE:
        updateMissionProgress(MissionEventType::Thunder,
                              static_cast<const events::ThunderCollectedEvent*>(base)->count);
        break;
    case events::DistanceEvent::CODE:
        updateMissionProgress(MissionEventType::Distance,
                              static_cast<const events::DistanceEvent*>(base)->distance);
        break;
    case events::ScoreEvent::CODE:
        updateMissionProgress(MissionEventType::Score,
                              static_cast<const events::ScoreEvent*>(base)->score);
        break;
    case events::AdrenalineCollectedEvent::CODE:
        updateMissionProgress(MissionEventType::Adrenaline, 1);
        break;
    case events::TreasureCollectedEvent::CODE:
        updateMissionProgress(MissionEventType::Treasure, 1);
        break;
    case events::GameStartedEvent::CODE:
        // Reaches multi-run missions too; whether progress restarts is left to each mission's
        // reset.
        resetMissions();
        break;
    default:
        break;
    }
}

void MissionCenter::updateMissionProgress(MissionEventType event, int amount) {
    // Nothing done in the tutorial counts towards a mission.
    if (tutorialRunning_) {
        return;
    }
    // A copy: a receiver of the completion event may change the list.
    const auto missions = missions_;
    for (const auto& mission : missions) {
        if (mission->completed || mission->event != event) {
            continue;
        }
        mission->update(static_cast<float>(amount));
        // Missions already completed were skipped above, so this holds only for the update that
        // reached the goal and the completion is counted once.
        if (mission->completed) {
            completeMission(mission);
        }
    }
}

void MissionCenter::completeMission(const std::shared_ptr<Mission>& mission) {
    // Raised before the event goes out, so a receiver that chooses new missions draws by the new
    // count: the tenth solved mission already moves the difficulty from 0 to 1. The count reaches
    // storage with the next save.
    ++solvedMissions_;
    events::postGameEvent(events::QuestCompletedEvent(mission));
}

bool MissionCenter::isAnyMissionCompleted() const {
    // Can be true only between a completion and the next chooseMission, which removes finished
    // missions.
    return std::any_of(missions_.begin(), missions_.end(),
                       [](const auto& mission) { return mission->completed; });
}

int MissionCenter::getDifficulty() const {
    // The steps are 0 to 9 solved, 10 to 19 and 20 to 44.
    if (solvedMissions_ < 10) {
        return 0;
    }
    if (solvedMissions_ < 20) {
        return 1;
    }
    if (solvedMissions_ < 45) {
        return 2;
    }
    return engine::Random::intRange(0, 2);
}

void MissionCenter::resetMissions() {
    for (const auto& mission : missions_) {
        mission->reset();
    }
}

} // namespace tavelorn::missions
