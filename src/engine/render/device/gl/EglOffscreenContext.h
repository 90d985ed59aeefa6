#pragma once

#include <memory>
#include <string>

namespace engine {

class GLDevice;

/// An OpenGL ES 3 context without a window (EGL surfaceless, Mesa's software renderer where
/// there is no GPU) drawing into a framebuffer of a fixed size: for picture tests, headless
/// screenshots and tools. Made current on the creating thread; destroyed on it.
class EglOffscreenContext {
public:
    /// Null, with the reason in `whyNot`, when EGL, the surfaceless platform or a GLES 3
    /// context is not available here.
    static std::unique_ptr<EglOffscreenContext> create(int width, int height,
                                                       std::string* whyNot = nullptr);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    /// Makes this context current on the calling thread (another may have been since).
    bool makeCurrent() const;
    /// A device drawing into this context's framebuffer as its default target.
    std::unique_ptr<GLDevice> createDevice() const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    EglOffscreenContext() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
