#pragma once

#include <string>

#include "engine/base/math/Size.h"

namespace engine {

/// The platform's drawing surface (a window, or an offscreen surface), installed with
/// Director::setOpenGLView before the application is launched.
class GLView {
public:
    virtual ~GLView() = default;

    /// The window title.
    virtual void setViewName(const std::string& name) = 0;
    virtual const std::string& getViewName() const = 0;
    /// The drawable size in pixels (the Director's frame size follows it).
    virtual Size getFrameSize() const = 0;
    virtual bool isFullscreen() const = 0;
    /// Asks the platform to keep the screen awake (no screen saver, no dimming) while on.
    virtual void setKeepScreenOn(bool on) = 0;
    virtual bool isKeepScreenOn() const = 0;
    /// Asks the platform to close the view; the frame loop then ends after the background
    /// callback.
    virtual void end() = 0;
};

} // namespace engine
