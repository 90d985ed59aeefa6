#include "ui/dialogs/RewardVideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/events/Event.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "platform/DesktopHost.h"
#include "platform/Platform.h"

namespace tavelorn {
namespace {

constexpr float TITLE_SIZE = 48.0f;
constexpr float COUNTDOWN_SIZE = 90.0f;
constexpr float CLOSE_SCALE = 1.3f;
// Above every scene's own layers and dialogs.
constexpr int OVERLAY_Z = 1000;

} // namespace

RewardVideoOverlay* RewardVideoOverlay::create(Done done) {
    return engine::createObjectWith(new RewardVideoOverlay(), [&](RewardVideoOverlay& overlay) {
        return overlay.init(std::move(done));
    });
}

void RewardVideoOverlay::install() {
    // Other kinds of host keep their own way of showing videos.
    auto host = std::dynamic_pointer_cast<platform::DesktopHost>(Platform::host());
    if (!host) {
        return;
    }
    host->setVideoPresenter([](const std::function<void(bool)>& done) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        RewardVideoOverlay* overlay = scene != nullptr ? create(done) : nullptr;
        if (overlay == nullptr) {
            engine::log("ERROR RewardVideoOverlay: no scene to show the video on");
            // The request must be answered even when nothing can be shown, or its caller would
            // keep waiting.
            done(false);
            return;
        }
        overlay->setPosition(engine::Director::getInstance()->getVisibleOrigin());
        scene->addChild(overlay, OVERLAY_Z);
    });
}

RewardVideoOverlay::~RewardVideoOverlay() {
    // The listener's callback holds a raw pointer to this overlay, so it must leave the dispatcher
    // before the overlay is gone. keys_ is still null when init() failed early.
    if (keys_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keys_.get());
    }
}

bool RewardVideoOverlay::init(Done done) {
    if (!Dialog::init()) {
        return false;
    }
    done_ = std::move(done);
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addText("your video plays...\nthe run goes on in", TITLE_SIZE, engine::Vec2(w / 2, h / 2 + 60));
    // Created empty; showSeconds() writes the first number, since shownSeconds_ starts at -1 and
    // so differs from any count.
    countdown_ = addText("", COUNTDOWN_SIZE, engine::Vec2(w / 2, h / 2 - 60));
    showSeconds();

    close_ = engine::ui::Button::create("close_button.png");
    if (close_ != nullptr) {
        close_->setScale(CLOSE_SCALE);
        // On the panel's top right corner, clear of the text.
        close_->setPosition(engine::Vec2(w / 2 + 245, h / 2 + 158));
        close_->addClickEventListener([this](engine::Ref*) { finish(false); });
        addChild(close_);
    }
    // The back key skips the video, as on a phone; nothing behind the video hears it.
    keys_ = engine::RefPtr(engine::EventListenerKeyboard::create());
    keys_->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
        if (key == engine::KeyCode::KEY_BACK) {
            event->stopPropagation();
            finish(false);
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys_.get(), this);
    // Without this update() would not be called and the countdown would stand still.
    scheduleUpdate();
    return true;
}

void RewardVideoOverlay::showSeconds() {
    // Rounds up, so 4.2 seconds left show as 5 and 0 appears only when the time is over. The last
    // frame may push left_ below zero, which the lower bound hides.
    const int seconds = std::max(0, int(std::ceil(left_)));
    // The label is rewritten only when the whole number changes, not every frame.
    if (countdown_ != nullptr && seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown_->setString(std::to_string(seconds));
    }
}

void RewardVideoOverlay::update(float dt) {
    if (!done_) {
        return;
    }
    const float scale = engine::Director::getInstance()->getScheduler()->getTimeScale();
    // Undoes the scheduler's scaling: at a time scale of 0.5 a real 0.016 s arrives as 0.008, and
    // 0.008 / 0.5 gives 0.016 back. A scale of zero cannot be divided by, so dt is taken as it is.
    left_ -= scale > 0.0f ? dt / scale : dt;
    showSeconds();
    if (left_ <= 0.0f) {
        finish(true);
    }
}

void RewardVideoOverlay::finish(bool watched) {
    if (!done_) {
        return;
    }
    // Emptied before the call, so a second finish() from inside the callback returns at once and
    // the answer is given only once.
    Done done = std::move(done_);
    done_ = nullptr;
    engine::log("RewardVideoOverlay: %s", watched ? "watched to the end" : "closed early");
    done(watched);
    // Comes last because leaving the parent may release the overlay; no member may be touched
    // after it.
    removeFromParent();
}

} // namespace tavelorn
