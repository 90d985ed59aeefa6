#pragma once

#include <string>

#include "engine/base/math/Size.h"
#include "engine/render/device/GLView.h"

namespace engine {

/// The view of a headless run: a name and a fixed size, no window.
class HeadlessView : public GLView {
public:
    HeadlessView(const std::string& name, const Size& frameSize)
        : name_(name), frameSize_(frameSize) {}

    void setViewName(const std::string& name) override { name_ = name; }
    const std::string& getViewName() const override { return name_; }
    Size getFrameSize() const override { return frameSize_; }
    bool isFullscreen() const override { return false; }
    /// There is no screen: only remembered.
    void setKeepScreenOn(bool on) override { keepScreenOn_ = on; }
    bool isKeepScreenOn() const override { return keepScreenOn_; }
    void end() override;

private:
    std::string name_;
    Size frameSize_;
    bool keepScreenOn_ = false;
};

} // namespace engine
