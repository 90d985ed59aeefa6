#pragma once

#include <memory>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class SceneRenderer;
class Scheduler;

/// The frame loop and what it drives: the running scene, the scheduler (which ticks the
/// action manager), the event dispatcher and the design resolution.
///
/// One frame (mainLoop): drain the main-thread queue, run the scheduler with the fixed frame
/// interval as dt, switch to a scene asked for with replaceScene, have the scene renderer draw
/// the running scene (nothing is drawn while none is installed), drain the autorelease pool. Frames
/// are counted, never timed: the engine reads no clock.
///
/// Design resolution: the design area is scaled uniformly until it covers the whole frame and
/// what overflows is cropped (no bars): scale = max(frameW / designW, frameH / designH), the
/// visible size is the frame divided by the scale, centred on the design area.
///
/// Main thread only.
class Director {
public:
    /// How the default camera projects the design area: flat, or in perspective with a 60
    /// degree field of view whose z = 0 plane shows the design area at its size.
    enum class Projection { _2D, _3D };

    static constexpr float DEFAULT_FRAME_WIDTH = 1280.0f;
    static constexpr float DEFAULT_FRAME_HEIGHT = 720.0f;

    static Director* getInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    /// The scene being shown; a transition while one runs; null before the first scene.
    Scene* getRunningScene() const { return runningScene_; }
    /// Starts the first scene at once. With a scene already running it acts as replaceScene.
    void runWithScene(Scene* scene);
    /// Switches to the scene in the next frame, after the scheduler has run: the old scene
    /// exits and is cleaned up, the new one enters. A transition scene (TransitionFade) takes
    /// the old scene over instead and switches when it is ready.
    void replaceScene(Scene* scene);

    /// The window in pixels (headless default 1280 x 720).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    /// The design area in points, shown with the cover-and-crop policy. Until it is set it
    /// equals the frame size.
    void setDesignResolutionSize(float width, float height);
    const Size& getDesignResolutionSize() const { return designSize_; }
    /// The design size (the size scenes are laid out in).
    Size getWinSize() const { return designSize_; }
    /// The part of the design area that is on screen, and its lower-left corner.
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    /// Pixels per design point.
    float getDesignScale() const { return designScale_; }
    /// A window pixel (origin at the top left, y down) as a design point (y up).
    Vec2 convertFramePointToDesign(float x, float y) const;

    /// The frame interval, which is also the dt of every frame (default 1/60 s).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

    void setProjection(Projection projection) { projection_ = projection; }
    Projection getProjection() const { return projection_; }
    /// Frame statistics on screen; accepted and kept, the renderer draws none.
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    /// The screen's density in dots per inch, told by the platform (default 160).
    void setScreenDpi(float dpi) { screenDpi_ = dpi; }
    float getScreenDpi() const { return screenDpi_; }

    /// The renderer that draws each frame (not owned); null draws nothing. Kept across reset().
    void setSceneRenderer(SceneRenderer* renderer) { sceneRenderer_ = renderer; }
    SceneRenderer* getSceneRenderer() const { return sceneRenderer_; }
    /// The platform's view (window or offscreen surface; not owned). Kept across reset().
    void setOpenGLView(GLView* view) { view_ = view; }
    GLView* getOpenGLView() const { return view_; }
    /// The flag of the camera the renderer is walking the tree for; nodes whose camera mask
    /// lacks it are not drawn. Set by the renderer.
    void setVisitingCameraFlag(unsigned short flag) { visitingCameraFlag_ = flag; }
    unsigned short getVisitingCameraFlag() const { return visitingCameraFlag_; }

    /// One frame; does nothing while paused.
    void mainLoop();
    /// Runs `frames` frames back to back (dt = the frame interval), or with frames < 0 until
    /// end() is called. Returns early when end() is called; with frames < 0 it also returns
    /// when the loop is paused, since nothing could resume it.
    void runHeadless(int frames);
    /// Stops runHeadless after the current frame. The scene stays; reset() tears it down.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    /// Stops and restarts the frame loop (going to the background and back): while paused a
    /// frame runs nothing at all.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    /// Frames run since start or reset().
    unsigned getTotalFrames() const { return totalFrames_; }

    /// A clean Director for tests and shutdown: the running scene exits and is cleaned up,
    /// every scheduled callback, action and listener is dropped, the main-thread queue is
    /// cleared, the autorelease pool is drained, and sizes, interval, time scale and counters
    /// return to their defaults.
    void reset();

private:
    Director();
    void switchToNextScene();
    void updateVisibleArea();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;

    Size frameSize_{DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT};
    Size designSize_{DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT};
    bool designSizeSet_ = false;
    Size visibleSize_{DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT};
    Vec2 visibleOrigin_;
    float designScale_ = 1.0f;

    Projection projection_ = Projection::_3D;
    bool displayStats_ = false;
    float screenDpi_ = 160.0f;
    SceneRenderer* sceneRenderer_ = nullptr;
    GLView* view_ = nullptr;
    unsigned short visitingCameraFlag_ = 1;

    double animationInterval_ = 1.0 / 60.0;
    unsigned totalFrames_ = 0;
    bool paused_ = false;
    bool ended_ = false;
};

} // namespace engine
