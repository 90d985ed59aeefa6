#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/SceneTable.h"
#include "autoplay/StateHash.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "stage/GameLayer.h"

namespace tavelorn {
namespace {

// Frames between taps that only need to happen (pushes, getting up, menu buttons).
constexpr unsigned PUSH_EVERY = 8;
constexpr unsigned STAND_UP_EVERY = 5;
constexpr unsigned MENU_EVERY = 30;
constexpr unsigned REPORT_EVERY = 30 * 60;
// Frames a hint is looked at before it is touched away (touches are blocked for 0.1 s).
constexpr unsigned HINT_READING = 12;
constexpr unsigned HINT_REPEAT = 120;
// A jump takes off about this long before the hero reaches the thing, a slide a bit less.
constexpr float JUMP_LEAD_SECONDS = 0.28f;
constexpr float SLIDE_LEAD_SECONDS = 0.22f;
constexpr float LEAD_MARGIN = 1.0f;
// After one action the next waits, so that one thing gets one answer.
constexpr unsigned ACTION_GAP = 12;
// Boulder distance under which a sprint is worth the full bar.
constexpr int BOULDER_CLOSE = 25;
// Flights high enough for a whole backflip, and the turn that counts as one.
constexpr float BACKFLIP_SECONDS = 2.6f; // a whole turn at 3 degrees a frame takes 2 s
constexpr float WHOLE_TURN = 340.0f;
// The last part of a flight, when only landing on his feet counts.
constexpr float LANDING_SECONDS = 0.45f;

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool shownOnScreen(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

engine::ui::Button* findButton(engine::Node& root, const std::string& title) {
    for (engine::Node* child : root.getChildren()) {
        auto* button = dynamic_cast<engine::ui::Button*>(child);
        if (button != nullptr && button->isEnabled() && shownOnScreen(button) &&
            (lowered(button->getTitleText()).find(title) != std::string::npos ||
             lowered(button->getNormalImage()).find(title) != std::string::npos)) {
            return button;
        }
        if (engine::ui::Button* inside = findButton(*child, title)) {
            return inside;
        }
    }
    return nullptr;
}

// The hint texts shown over the run (the tutorial's), lowered, one after another.
void collectHints(const engine::Node& node, std::string& out) {
    for (const engine::Node* child : node.getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* label = dynamic_cast<const engine::Label*>(child);
        // Faded out is gone, even before it is removed; the tap counter is not a hint.
        if (label != nullptr && label->getDisplayedOpacity() > 20 && label->getOpacity() > 20) {
            const std::string text = lowered(label->getString());
            if (text.find("to stand up") != std::string::npos) {
                continue;
            }
            if (text.find("swipe") != std::string::npos || text.find("tap") != std::string::npos ||
                text.find("hold") != std::string::npos ||
                text.find("watch out") != std::string::npos ||
                text.find("adrenaline") != std::string::npos) {
                out += text + "\n";
            }
        }
        collectHints(*child, out);
    }
}

} // namespace

engine::Vec2 AutoPlayer::rightHalf() const {
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return engine::Vec2(origin.x + size.width * 0.75f, origin.y + size.height * 0.5f);
}

engine::Vec2 AutoPlayer::leftHalf() const {
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return engine::Vec2(origin.x + size.width * 0.25f, origin.y + size.height * 0.5f);
}

bool AutoPlayer::tapButton(unsigned frame, engine::Node& root, const std::string& title) {
    engine::ui::Button* button = findButton(root, lowered(title));
    if (button == nullptr || button->getParent() == nullptr) {
        return false;
    }
    const engine::Rect box = button->getBoundingBox();
    const engine::Vec2 centre(box.origin.x + box.size.width / 2,
                              box.origin.y + box.size.height / 2);
    gestures_.tap(frame, button->getParent()->convertToWorldSpace(centre), 3);
    return true;
}

void AutoPlayer::beforeFrame(unsigned frame, engine::TouchInput& touches) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    const std::string name = SceneTable::nameOf(scene);
    if (!done_ && scene != nullptr) {
        if (name == "Gameplay") {
            if (GameLayer* layer = StateHash::findGameLayer(scene)) {
                playedRun_ = true;
                playRun(frame, *layer);
            }
        } else if (name == "EndGame") {
            playEndGame(frame, *scene);
        } else if (name == "MainMenu") {
            if (playedRun_) {
                done_ = true; // home again: the session is played
                director->end();
            } else {
                playMenu(frame, *scene);
            }
        }
    }
    gestures_.play(frame, touches);
}

void AutoPlayer::playMenu(unsigned frame, engine::Scene& scene) {
    if (frame < nextMenuTap_ || gestures_.isBusy()) {
        return;
    }
    nextMenuTap_ = frame + MENU_EVERY;
    tapButton(frame, scene, "play");
}

void AutoPlayer::playEndGame(unsigned frame, engine::Scene& scene) {
    if (frame < nextMenuTap_ || gestures_.isBusy()) {
        return;
    }
    nextMenuTap_ = frame + MENU_EVERY;
    // The chest, the mission summary and the score sheet each wait for a tap or a button.
    for (const char* title : {"continue", "open", "collect", "home"}) {
        if (tapButton(frame, scene, title)) {
            return;
        }
    }
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    gestures_.tap(frame, engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2), 3);
}

void AutoPlayer::playRun(unsigned frame, GameLayer& layer) {
    const RunSight sight = RunSight::look(layer, SIGHT_RANGE);
    if (frame >= nextReport_) {
        // A line every half minute of play, so that a long session's log shows how it goes.
        nextReport_ = frame + REPORT_EVERY;
        engine::log("AutoPlayer: frame %u, %d m, boulder %d behind, adrenaline %d%s%s", frame,
                    layer.distance(), sight.boulderDistance, sight.adrenaline,
                    sight.crashed ? ", crashed" : "", sight.ended ? ", ended" : "");
    }
    if (sight.ended) {
        if (!runOver_) {
            runOver_ = true;
            engine::log("AutoPlayer: frame %u, the run is over at %d m", frame, layer.distance());
        }
        if (gestures_.isPressed()) {
            gestures_.release(frame);
        }
        // Caught or killed: a revival offered for a video is taken.
        if (!gestures_.isBusy() && frame >= nextMenuTap_ && layer.getParent() != nullptr) {
            nextMenuTap_ = frame + MENU_EVERY;
            tapButton(frame, *layer.getParent(), "watch_ad");
        }
        return;
    }
    runOver_ = false; // a revival goes on
    if (!sight.started) {
        // Before the start every touch is a push on the boulder.
        if (sight.pushesLeft > 0 && !gestures_.isBusy() && frame >= nextActionFrame_) {
            gestures_.tap(frame, rightHalf(), 2);
            nextActionFrame_ = frame + PUSH_EVERY;
        }
        return;
    }
    if (followHint(frame, layer, sight)) {
        return;
    }
    if (sight.crashed && !wasCrashed_) {
        engine::log("AutoPlayer: frame %u, crashed at %d m (speed %.1f, %s, %s)", frame,
                    layer.distance(), static_cast<double>(sight.speed),
                    sight.inAir ? "in the air" : "on the ground", lastAction_.c_str());
    }
    wasCrashed_ = sight.crashed;
    if (sight.crashed) {
        rotating_ = false;
        if (gestures_.isPressed()) {
            gestures_.release(frame); // a finger held from the flight
        }
        if (!gestures_.isBusy() && frame >= nextActionFrame_) {
            gestures_.tap(frame, rightHalf(), 2);
            nextActionFrame_ = frame + STAND_UP_EVERY;
        }
        return;
    }
    if (sight.ride == RunSight::Ride::GLIDER) {
        // Held it climbs, let go it sinks: keep a safe height over the ground.
        const bool climb = sight.height < 8.0f;
        if (climb && !gestures_.isBusy()) {
            gestures_.press(frame, rightHalf());
        } else if (!climb && gestures_.isPressed()) {
            gestures_.release(frame);
        }
        return;
    }
    if (sight.ride == RunSight::Ride::HORSE) {
        if (gestures_.isBusy() || frame < nextActionFrame_) {
            return;
        }
        if (sight.ahead && sight.ahead->distance < sight.speed * JUMP_LEAD_SECONDS + 2.0f) {
            gestures_.swipe(frame, leftHalf(), engine::Vec2(0.0f, 120.0f)); // jump
        } else {
            gestures_.tap(frame, rightHalf(), 2); // faster
        }
        nextActionFrame_ = frame + ACTION_GAP;
        return;
    }
    if (sight.inAir) {
        playAir(frame, sight);
    } else {
        // Down again: a finger still held from the flight would hold the next jump.
        if (gestures_.isPressed()) {
            gestures_.release(frame);
        }
        rotating_ = false;
        playGround(frame, sight);
    }
}

bool AutoPlayer::followHint(unsigned frame, GameLayer& layer, const RunSight& sight) {
    // The display is the gameplay layer's sibling; only its hint labels matter here.
    std::string hints;
    if (engine::Node* scene = layer.getParent()) {
        for (engine::Node* child : scene->getChildren()) {
            if (child != &layer) {
                collectHints(*child, hints);
            }
        }
    }
    const bool fresh = hints != hintText_;
    hintText_ = hints;
    const bool ignored = hints.empty() || hints.find("tap to push") != std::string::npos;
    if (!ignored && (fresh || frame >= nextHintFrame_) && !gestures_.isBusy()) {
        // A hint: read it, touch to dismiss it, then do what it asks. One still up (or shown
        // again after a failed step) is answered again a little later.
        nextHintFrame_ = frame + HINT_REPEAT;
        std::string asked = "dismiss";
        gestures_.tap(frame + HINT_READING, rightHalf(), 2);
        if (hints.find("swipe right") != std::string::npos) {
            asked = "swipe right";
            gestures_.swipe(frame + HINT_READING + 4, leftHalf(), engine::Vec2(140.0f, 0.0f));
        } else if (hints.find("swipe up") != std::string::npos) {
            asked = "swipe up";
            gestures_.swipe(frame + HINT_READING + 4, leftHalf(), engine::Vec2(0.0f, 140.0f));
        } else if (hints.find("rotate") != std::string::npos) {
            asked = "hold in the next flight";
            holdNextFlight_ = true;
        }
        std::string shown = hints;
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        engine::log("AutoPlayer: frame %u, hint \"%s\": %s", frame, shown.c_str(), asked.c_str());
        return true;
    }
    if (holdNextFlight_ && sight.inAir && !sight.crashed && !gestures_.isBusy()) {
        holdNextFlight_ = false;
        rotating_ = true;
        lastRotation_ = sight.rotation;
        turned_ = 0.0f;
        gestures_.press(frame, rightHalf());
    }
    return false;
}

void AutoPlayer::describe(unsigned frame, const char* action, const RunSight::Ahead& thing) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at frame %u for a %s %.1f ahead, %.1f to %.1f high",
                  action, frame, thing.killer ? "killer" : "thing",
                  static_cast<double>(thing.distance), static_cast<double>(thing.bottom),
                  static_cast<double>(thing.top));
    lastAction_ = text;
}

void AutoPlayer::playGround(unsigned frame, const RunSight& sight) {
    if (gestures_.isBusy() || frame < nextActionFrame_) {
        return;
    }
    const float speed = std::max(sight.speed, 4.0f);
    if (sight.ahead) {
        const RunSight::Ahead& thing = *sight.ahead;
        if (thing.threat == RunSight::Threat::SLIDE &&
            thing.distance < speed * SLIDE_LEAD_SECONDS + LEAD_MARGIN) {
            gestures_.tap(frame, leftHalf(), 2);
            nextActionFrame_ = frame + ACTION_GAP;
            describe(frame, "slid", thing);
            return;
        }
        if (thing.threat == RunSight::Threat::JUMP &&
            thing.distance < speed * JUMP_LEAD_SECONDS + LEAD_MARGIN) {
            gestures_.tap(frame, rightHalf(), 2);
            nextActionFrame_ = frame + ACTION_GAP;
            describe(frame, "jumped", thing);
            return;
        }
    }
    if (sight.adrenaline >= 100 && sight.boulderDistance < BOULDER_CLOSE) {
        gestures_.swipe(frame, leftHalf(), engine::Vec2(140.0f, 0.0f));
        nextActionFrame_ = frame + ACTION_GAP;
    }
}

void AutoPlayer::playAir(unsigned frame, const RunSight& sight) {
    // A killer where he is about to land, and the bar full: the double jump carries him over.
    if (!gestures_.isBusy() && sight.adrenaline >= 100 && sight.ahead && sight.ahead->killer &&
        sight.ahead->distance < sight.speed * 0.5f && frame >= nextActionFrame_) {
        gestures_.swipe(frame, leftHalf(), engine::Vec2(0.0f, 140.0f));
        nextActionFrame_ = frame + ACTION_GAP;
        return;
    }
    // How long until he is down: the fall seen so far gives the pull.
    if (lastVerticalSpeed_ > sight.verticalSpeed) {
        gravity_ = std::max(gravity_, (lastVerticalSpeed_ - sight.verticalSpeed) * 60.0f);
    }
    lastVerticalSpeed_ = sight.verticalSpeed;
    const float vy = sight.verticalSpeed;
    const float secondsLeft =
        (vy + std::sqrt(std::max(0.0f, vy * vy + 2.0f * gravity_ * sight.height))) / gravity_;
    // Turned against the slope: landing more than 90 degrees off it is a crash.
    const float off = std::remainder(sight.rotation - sight.groundAngle, 360.0f);
    const float drift = std::remainder(sight.rotation - lastRotation_, 360.0f);
    lastRotation_ = sight.rotation;
    const bool pressed = gestures_.isPressed();
    // A held finger turns him back; one that went to a hint instead leaves him tipping
    // forward: it is lifted, and the next press counts.
    heldFrames_ = pressed ? heldFrames_ + 1 : 0;
    if (pressed && heldFrames_ > 3 && drift > 0.0f) {
        gestures_.release(frame);
        rotating_ = false;
        return;
    }
    if (secondsLeft < LANDING_SECONDS) {
        // About to land: within 90 degrees of the slope, or round past it.
        rotating_ = false;
        const bool release = off > -90.0f && off < 10.0f;
        if (pressed && release) {
            gestures_.release(frame);
        } else if (!pressed && !release && !gestures_.isBusy() && (off > 25.0f || off <= -90.0f)) {
            gestures_.press(frame, rightHalf());
        }
        return;
    }
    if (rotating_) {
        turned_ += std::fabs(drift);
        // A whole turn done: let go, upright again.
        if (turned_ >= WHOLE_TURN && std::fabs(off) < 20.0f) {
            rotating_ = false;
            if (pressed) {
                gestures_.release(frame);
            }
        }
        return;
    }
    if (!gestures_.isBusy() && secondsLeft > BACKFLIP_SECONDS && std::fabs(off) < 30.0f) {
        // Time for a whole backflip before the ground: held, he turns back once round.
        rotating_ = true;
        turned_ = 0.0f;
        gestures_.press(frame, rightHalf());
        lastAction_ = "began a backflip at frame " + std::to_string(frame);
        return;
    }
    // Otherwise keep him near the slope's angle: letting go tips him forward slowly,
    // holding turns him back quickly.
    if (!pressed && !gestures_.isBusy() && off > 25.0f) {
        gestures_.press(frame, rightHalf());
    } else if (pressed && off < 5.0f) {
        gestures_.release(frame);
    }
}

} // namespace tavelorn
