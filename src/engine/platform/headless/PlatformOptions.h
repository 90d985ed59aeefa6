#pragma once

#include <string>
#include <vector>

namespace engine {

class FrameInput;

/// How a platform runner runs the application. Plain data, filled from the command line.
struct PlatformOptions {
    /// The window (or offscreen surface) in pixels.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// The first window title; the application may change it (GLView::setViewName).
    std::string title;
    /// Frames to run; negative runs until the window is closed or Director::end() is called
    /// (headless: until Director::end(); a paused headless loop returns).
    long frames = -1;
    /// When set, the frame numbered screenshotFrame (the first frame is 1) is saved there as
    /// PNG after it is drawn.
    std::string screenshotFile;
    long screenshotFrame = -1;
    /// Headless only: draw with OpenGL ES into an offscreen surface (EGL, Mesa's software
    /// renderer) instead of the recording device. A screenshot asks for it by itself.
    bool offscreenGL = false;

    /// A finger pressed at a window pixel (origin top left, y down, as in a screenshot) as
    /// frame `frame` starts, and lifted there as the next frame starts.
    struct Tap {
        float x = 0.0f;
        float y = 0.0f;
        long frame = 0;
    };
    /// Headless only: scripted taps, one finger each, for runs that must press a button.
    std::vector<Tap> taps;

    /// Every touch and key of the session is written here, frame-stamped (InputEvent's text).
    std::string recordFile;
    /// A recording played back as the session's input.
    std::string replayFile;
    /// A built-in player, asked for its input before each frame (not owned).
    FrameInput* frameInput = nullptr;
};

} // namespace engine
