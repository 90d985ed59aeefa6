#pragma once

#include <functional>

#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class CheckBox;
} // namespace engine::ui

namespace tavelorn {

/// The run's pause menu: "pause", a row of play, restart and the sound switch, and a close
/// button that quits the run. The sound switch acts by itself (sound off, or sound on with the
/// run's music); the other buttons report their result, then click.
class PauseDialog : public Dialog {
public:
    enum PauseResult { RESUME = 0, QUIT = 1, RESTART = 2 };

    static PauseDialog* create();

    using Dialog::init;
    bool init() override;

    /// Replaces the callback; buttons pressed while none is set do nothing.
    void setCallback(std::function<void(PauseResult)> callback) { callback_ = std::move(callback); }

    engine::ui::Button* getPlayButton() const { return play_; }
    engine::ui::Button* getRestartButton() const { return restart_; }
    engine::ui::Button* getCloseButton() const { return close_; }
    engine::ui::CheckBox* getSoundToggle() const { return sound_; }

protected:
    PauseDialog() = default;
    ~PauseDialog() override = default;

private:
    void report(PauseResult result);

    engine::Node* title_ = nullptr;
    engine::ui::Button* play_ = nullptr;
    engine::ui::Button* restart_ = nullptr;
    engine::ui::Button* close_ = nullptr;
    engine::ui::CheckBox* sound_ = nullptr;
    std::function<void(PauseResult)> callback_;
};

} // namespace tavelorn
