#pragma once

#include <string>

#include "engine/render/device/GLView.h"

namespace engine {

/// The page's canvas as the engine's view.
class WebView : public GLView {
public:
    void setViewName(const std::string& name) override;
    const std::string& getViewName() const override { return name_; }
    Size getFrameSize() const override;
    bool isFullscreen() const override { return false; }
    /// Asks the browser for a screen wake lock while on, where it has one.
    void setKeepScreenOn(bool on) override;
    bool isKeepScreenOn() const override { return keepScreenOn_; }
    /// A page cannot close itself: the loop stops and the canvas keeps its last frame.
    void end() override { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

private:
    std::string name_;
    bool keepScreenOn_ = false;
    bool endRequested_ = false;
};

} // namespace engine
