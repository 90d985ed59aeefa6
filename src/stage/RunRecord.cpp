/*
 * Gathers a run's figures from two sources: the game events posted while it is played, and a look
 * at the layer on stage. Both go through follow(), which clears the counts when the game holds
 * another state object, so it has to be called before a figure is changed. The score, the death
 * type and the ending are worked out from the held figures only when asked for, and json() puts
 * them together in one line.
 */
#include "stage/RunRecord.h"

#include <cstdio>

#include "app/events/CrashEvent.h"
#include "app/events/DistanceEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameOverEvent.h"
#include "app/events/RewardAdEvent.h"
#include "app/events/ScoreEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TrickEvent.h"
#include "engine/base/scene/Node.h"
#include "hero/Hero.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "rules/GameStats.h"
#include "stage/GameLayer.h"

namespace tavelorn {

RunRecord::RunRecord() : listener_(events::subscribeGameEvents(this)) {}

RunRecord::~RunRecord() {
    events::unsubscribeGameEvents(listener_);
}

void RunRecord::follow() {
    const std::shared_ptr<GameState>& current = Game::instance().getGameState();
    // Runs are told apart by the identity of their state object. Holding the shared pointer keeps
    // the old state alive, so a new one cannot turn up at the same address and pass for the same
    // run.
    if (current == state_) {
        return;
    }
    state_ = current;
    distance_ = 0;
    thunders_ = 0;
    tricks_ = 0;
    crashes_ = 0;
    trickPoints_ = 0;
    lost_ = false;
    left_ = false;
}

void RunRecord::onEventReceived(engine::EventCustom* event) {
    const events::BaseEvent* base = events::gameEventOf(event);
    if (base == nullptr) {
        return;
    }
    // Only a run posts these; the menus' events must not start a record.
    switch (base->getType()) {
    case events::ThunderCollectedEvent::CODE:
        follow();
        thunders_ += static_cast<const events::ThunderCollectedEvent*>(base)->count;
        break;
    case events::TrickEvent::CODE:
        follow();
        ++tricks_;
        break;
    case events::CrashEvent::CODE:
        follow();
        ++crashes_;
        break;
    case events::ScoreEvent::CODE:
        follow();
        trickPoints_ += static_cast<const events::ScoreEvent*>(base)->score;
        break;
    case events::DistanceEvent::CODE:
        follow();
        // Assigned, not added, unlike the thunders and trick points: the latest event's distance
        // replaces the one before.
        distance_ = static_cast<const events::DistanceEvent*>(base)->distance;
        break;
    case events::GameOverEvent::CODE:
        follow();
        lost_ = true; // the last life is gone
        break;
    case events::RewardAdEvent::CODE:
        follow();
        lost_ = !static_cast<const events::RewardAdEvent*>(base)->success;
        break;
    case events::EndGameEvent::CODE:
        follow();
        // The quit choice ends a run that was not lost.
        left_ = !lost_;
        break;
    default:
        break;
    }
}

GameLayer* RunRecord::findLayer(const engine::Node* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    // Depth first, each child tested before what lies below it. The scene node passed in is not
    // itself tested.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameLayer*>(child)) {
            return layer;
        }
        if (GameLayer* below = findLayer(child)) {
            return below;
        }
    }
    return nullptr;
}

void RunRecord::look(const engine::Node* scene) {
    GameLayer* layer = findLayer(scene);
    if (layer == nullptr || layer->getHero() == nullptr) {
        if (hasRun() && !lost_) {
            left_ = true; // its scene was replaced before the run was lost
        }
        return;
    }
    follow();
    distance_ = layer->distance();
    // A hero revived by a spare life or a video is not lost.
    lost_ = layer->getHero()->isGameEnded() || layer->isGameOver();
}

int RunRecord::score() const {
    // Works on a copy, so filling the gaps leaves the game's own stats alone. A zero is read as
    // "not handed over yet": with 0 in the stats and 120 counted here, 120 is used, while any
    // other total in the stats wins over the count.
    GameStats stats = *Game::instance().getGamePlayStats();
    // The display hands its totals over only at the end of the run.
    if (stats.getDistanceTraveled() == 0) {
        stats.setDistanceTraveled(distance_);
    }
    if (stats.getThunderCollected() == 0) {
        stats.setThundersCollected(thunders_);
    }
    if (stats.getTrickScore() == 0) {
        stats.setTrickScore(trickPoints_);
    }
    return stats.getTotalScore();
}

int RunRecord::deathType() const {
    return state_ ? state_->getDeathType() : 0;
}

RunRecord::Ended RunRecord::ended() const {
    if (lost_) {
        // Being lost outranks having been left, so a stale left_ cannot hide a death. Any death
        // type other than 1 reads as a killer.
        return deathType() == 1 ? Ended::Boulder : Ended::Killer;
    }
    return left_ ? Ended::Quit : Ended::Frames;
}

const char* RunRecord::nameOf(Ended ended) {
    switch (ended) {
    case Ended::Boulder:
        return "boulder";
    case Ended::Killer:
        return "killer";
    case Ended::Quit:
        return "quit";
    case Ended::Frames:
        break;
    }
    return "frames";
}

std::string RunRecord::json() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "\"distance\":%d,\"score\":%d,\"thunders\":%d,\"tricks\":%d,\"crashes\":%d,"
                  "\"deathType\":%d,\"ended\":\"%s\"",
                  distance_, score(), thunders_, tricks_, crashes_, deathType(), nameOf(ended()));
    return line;
}

} // namespace tavelorn
