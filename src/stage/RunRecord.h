#pragma once

#include <memory>
#include <string>

#include "app/events/EventDelegate.h"

namespace engine {
class EventListenerCustom;
class Node;
} // namespace engine

namespace tavelorn {

class GameLayer;
class GameState;

/// The figures of the latest run, for the headless summary line and for bots: distance, score,
/// thunders, tricks, crashes, the death type and what ended it. It hears the run's game events
/// from the moment it is made; a new run (a new run state) starts the count again.
///
/// Main thread only; it must go before the Director does.
class RunRecord : public EventDelegate {
public:
    /// What ended the run: still going when the frames ran out, caught by the boulder, killed
    /// by a killer obstacle, or left (quit, or its scene replaced) before it was lost.
    enum class Ended { Frames, Boulder, Killer, Quit };

    RunRecord();
    ~RunRecord() override;
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    void onEventReceived(engine::EventCustom* event) override;

    /// Takes the distance and the hero's fate from the run on stage, when there is one under
    /// `scene` (the running scene); a run whose scene has gone keeps what it last showed.
    void look(const engine::Node* scene);

    /// Whether a run was played since the record was made.
    bool hasRun() const { return state_ != nullptr; }
    int distance() const { return distance_; }
    /// The run's total as the score sheet counts it, with the distance, thunders and cashed
    /// trick points counted so far.
    int score() const;
    int thunders() const { return thunders_; }
    int tricks() const { return tricks_; }
    int crashes() const { return crashes_; }
    int deathType() const;
    Ended ended() const;

    /// The figures as JSON members, without braces: "distance":…,"score":…,…,"ended":"…".
    std::string json() const;
    static const char* nameOf(Ended ended);

    /// The gameplay layer under a scene, or null.
    static GameLayer* findLayer(const engine::Node* scene);

private:
    /// Starts the count again when the game has begun another run.
    void follow();

    engine::EventListenerCustom* listener_ = nullptr;
    std::shared_ptr<GameState> state_;
    int distance_ = 0;
    int thunders_ = 0;
    int tricks_ = 0;
    int crashes_ = 0;
    int trickPoints_ = 0;
    bool lost_ = false;
    bool left_ = false;
};

} // namespace tavelorn
