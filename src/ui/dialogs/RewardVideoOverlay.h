#pragma once

#include <functional>

#include "engine/base/objects/RefPtr.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class EventListenerKeyboard;
class Label;
} // namespace engine

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

/// The desktop's rewarded video: a few seconds over the whole window with a countdown and a
/// close control. Played to its end it answers "watched"; closed early (the close control or
/// the back key) it answers "not watched". It answers once, then takes itself off the screen.
/// The countdown runs in real time, whatever the run's slow motion does to the scheduler.
class RewardVideoOverlay : public Dialog {
public:
    static constexpr float VIDEO_SECONDS = 5.0f;
    using Done = std::function<void(bool watched)>;

    static RewardVideoOverlay* create(Done done);

    /// Makes the desktop host show its rewarded videos with this overlay, on the running scene.
    /// Windowed runs only: headless, the host's own presenter completes at once.
    static void install();

    using Dialog::init;
    bool init(Done done);
    void update(float dt) override;

    float getSecondsLeft() const { return left_; }
    engine::Label* getCountdown() const { return countdown_; }
    engine::ui::Button* getCloseButton() const { return close_; }

protected:
    RewardVideoOverlay() = default;
    ~RewardVideoOverlay() override;

private:
    void finish(bool watched);
    void showSeconds();

    Done done_;
    float left_ = VIDEO_SECONDS;
    int shownSeconds_ = -1;
    engine::Label* countdown_ = nullptr;
    engine::ui::Button* close_ = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};

} // namespace tavelorn
