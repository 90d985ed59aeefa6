#pragma once

namespace engine {

/// The game's side of the platform: the platform runner (engine/platform/sdl SdlPlatform, or
/// engine/platform/headless HeadlessPlatform) creates the view and the renderer, then calls
/// these on the main thread.
///
///     class AppDelegate : public engine::Application { ... };
///     AppDelegate app;
///     return engine::SdlPlatform::run(app, options);   // or HeadlessPlatform::run
class Application {
public:
    /// What the game asks of the rendering context. Plain data.
    struct ContextAttributes {
        int redBits = 8;
        int greenBits = 8;
        int blueBits = 8;
        int alphaBits = 8;
        int depthBits = 24;
        int stencilBits = 8;
    };

    virtual ~Application() = default;

    /// Asked once before the context is made.
    virtual ContextAttributes getContextAttributes() const { return {}; }
    /// Called once the view and the renderer exist and before the first frame: set the design
    /// resolution, run the first scene. Returning false ends the run at once.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The window lost focus or was minimised, or the application is closing (then it is
    /// called before the loop ends, so data can be saved).
    virtual void applicationDidEnterBackground() = 0;
    /// The window came back after applicationDidEnterBackground.
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
