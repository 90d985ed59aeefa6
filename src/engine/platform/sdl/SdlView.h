#pragma once

#include <string>

#include "engine/render/device/GLView.h"

struct SDL_Window;

namespace engine {

/// The SDL window as the engine's view.
class SdlView : public GLView {
public:
    explicit SdlView(SDL_Window* window) : window_(window) {}

    void setViewName(const std::string& name) override;
    const std::string& getViewName() const override { return name_; }
    Size getFrameSize() const override;
    bool isFullscreen() const override;
    /// Holds the desktop's screen saver off while on.
    void setKeepScreenOn(bool on) override;
    bool isKeepScreenOn() const override;
    void end() override;
    bool isEndRequested() const { return endRequested_; }

private:
    SDL_Window* window_;
    std::string name_;
    bool endRequested_ = false;
};

} // namespace engine
