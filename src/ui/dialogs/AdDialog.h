#pragma once

#include <functional>

#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

/// The offer of a rewarded video after the hero's death: watch it to go on, or close.
class AdDialog : public Dialog {
public:
    enum AdDialogResult { WATCH = 0, CLOSE = 1 };

    static AdDialog* create();

    using Dialog::init;
    bool init() override;

    /// Replaces the callback; buttons pressed while none is set do nothing.
    void setCallback(std::function<void(AdDialogResult)> callback) {
        callback_ = std::move(callback);
    }

    engine::ui::Button* getWatchButton() const { return watch_; }
    engine::ui::Button* getCloseButton() const { return close_; }

protected:
    AdDialog() = default;
    ~AdDialog() override = default;

private:
    void report(AdDialogResult result);

    engine::ui::Button* watch_ = nullptr;
    engine::ui::Button* close_ = nullptr;
    std::function<void(AdDialogResult)> callback_;
};

} // namespace tavelorn
