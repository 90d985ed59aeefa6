#pragma once

#include <functional>

#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

/// The offer to share a recorded video of the run, where a screen recorder exists.
class ScreenShareDialog : public Dialog {
public:
    enum ScreenShareResult { SHARE = 0, CANCEL = 1 };

    static ScreenShareDialog* create();

    using Dialog::init;
    bool init() override;

    /// Replaces the callback; buttons pressed while none is set do nothing.
    void setCallback(std::function<void(ScreenShareResult)> callback) {
        callback_ = std::move(callback);
    }

    engine::ui::Button* getShareButton() const { return share_; }
    engine::ui::Button* getCancelButton() const { return cancel_; }

protected:
    ScreenShareDialog() = default;
    ~ScreenShareDialog() override = default;

private:
    engine::ui::Button* addButton(const std::string& text, ScreenShareResult result);

    engine::ui::Button* share_ = nullptr;
    engine::ui::Button* cancel_ = nullptr;
    std::function<void(ScreenShareResult)> callback_;
};

} // namespace tavelorn
