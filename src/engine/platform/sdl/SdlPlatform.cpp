/*
 * Runs the application in an SDL window with an OpenGL ES 3.0 context, aiming at 60 frames a
 * second. Window brings up SDL, the window and the context, while Loop turns SDL events into
 * fingers and keys and tracks quitting and the background state. Each round of run() drains the
 * event queue, waits for the frame's time, adds replayed or player input, runs the Director and
 * swaps the buffers. Touches pass through TouchInput and keys through InputSession, so both can be
 * recorded. The window and the view are statics that stay after run() returns.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <map>
#include <memory>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/platform/headless/FrameCapture.h"
#include "engine/platform/headless/InputSession.h"
#include "engine/platform/headless/TouchInput.h"
#include "engine/platform/sdl/GameControllerKeys.h"
#include "engine/platform/sdl/SdlView.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {
namespace {

// The mouse's key among the fingers. One fixed value means the mouse is one finger, which goes
// down and up with the left button.
constexpr int64_t MOUSE_FINGER = -1;

// Escape and the platform's back key give the same code, so the game handles only one.
KeyCode keyCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::KEY_BACK;
    case SDLK_MENU:
        return KeyCode::KEY_MENU;
    case SDLK_BACKSPACE:
        return KeyCode::KEY_BACKSPACE;
    case SDLK_TAB:
        return KeyCode::KEY_TAB;
    case SDLK_RETURN:
        return KeyCode::KEY_ENTER;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    case SDLK_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    default:
        break;
    }
    // Works by offset, so KeyCode must keep its letters consecutive, as SDL does: SDLK_c is 2 past
    // SDLK_a and becomes KEY_A + 2. The digits and function keys below depend on the same.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (key - SDLK_F1));
    }
    // InputSession::sendKey() ignores this value, so unmapped keys go no further.
    return KeyCode::KEY_NONE;
}

// Everything the loop needs, torn down in reverse order of set-up when run() fails early.
class Window {
public:
    ~Window() {
        // A window that ran keeps its context (see SdlPlatform.h); one that failed is closed.
        if (!ran_) {
            // Reverse order of set-up: the context goes before its window, and both before the
            // video subsystem they live in.
            if (context_ != nullptr) {
                SDL_GL_DeleteContext(context_);
            }
            if (window_ != nullptr) {
                SDL_DestroyWindow(window_);
            }
            if (controllers_) {
                SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            }
            // Quits only what open() started, since each subsystem has its own flag set on
            // success.
            if (initialised_) {
                SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            }
        } else if (window_ != nullptr) {
            // Destroying the window would leave the kept context without its surface, so it is
            // only taken off the screen.
            SDL_HideWindow(window_);
        }
    }

    // Stores each thing in its member as soon as it exists. On false the caller just deletes the
    // Window, and the destructor undoes the steps that were reached.
    bool open(const Application& application, const PlatformOptions& options) {
        // SDL would otherwise imitate mouse events from touches and touches from the mouse, and
        // one press would arrive as two fingers. The hints are set before the video subsystem
        // starts, because the driver choice may be read then.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("ERROR SdlPlatform: SDL video does not start: %s", SDL_GetError());
            return false;
        }
        initialised_ = true;
        // Controllers are an extra: without them the game plays by touch and keys.
        controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!controllers_) {
            log("SdlPlatform: no game controllers: %s", SDL_GetError());
        }
        const Application::ContextAttributes attributes = application.getContextAttributes();
        // The attributes must be set before the window is created, because SDL picks the window's
        // pixel format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // With high DPI allowed, the drawable may have more pixels than the window has points.
        // Sizes therefore come from updateFrameSize(), and mouse positions are scaled in
        // fromWindowPoints().
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) {
            // Desktop fullscreen keeps the desktop's resolution, so the drawable need not have the
            // size given in the options.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window_ == nullptr) {
            log("ERROR SdlPlatform: no window of %dx%d: %s", options.width, options.height,
                SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            log("ERROR SdlPlatform: no OpenGL ES 3.0 context: %s", SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // Vsync only where the display is fast enough for 60 frames; the loop paces itself.
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // On a 30 Hz display a synchronised swap would hold the loop to 30 frames, so vsync is off
        // there. A rate of 0 means SDL does not know it, and vsync stays on, as it does when the
        // query fails.
        const bool slowDisplay = SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                                 mode.refresh_rate > 0 && mode.refresh_rate < 60;
        SDL_GL_SetSwapInterval(slowDisplay ? 0 : 1);
        float dpi = 0.0f;
        // When the density is unknown, the Director keeps the value it has.
        if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
            Director::getInstance()->setScreenDpi(dpi);
        }
        return true;
    }

    SDL_Window* window() const { return window_; }
    // Switches the destructor from closing the window to hiding it.
    void markRan() { ran_ = true; }

private:
    bool initialised_ = false;
    bool controllers_ = false;
    bool ran_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Translates SDL events for one run and holds the input state that goes with them. The
// application, window, view and device are borrowed and must outlive it; the opened controllers
// are its own.
class Loop {
public:
    Loop(Application& application, SDL_Window* window, SdlView& view, GLDevice& device)
        : application_(application), window_(window), view_(view), device_(device) {}
    ~Loop() {
        // Closes the controllers still connected when the run ends; closeController() has already
        // dealt with the removed ones.
        for (auto& [id, controller] : controllers_) {
            SDL_GameControllerClose(controller);
        }
    }
    // A copy would close the same controllers twice.
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            // Only noted here; run() checks it once the queue is empty, so events queued behind it
            // are still handled.
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL derives from touches are skipped, since the finger events
            // below already carry them.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const Vec2 at = fromWindowPoints(event.button.x, event.button.y);
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    touches_.touchBegan(MOUSE_FINGER, at);
                } else {
                    touches_.touchEnded(MOUSE_FINGER, at);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held; there is no hovering finger.
            if (event.motion.which != SDL_TOUCH_MOUSEID &&
                (event.motion.state & SDL_BUTTON_LMASK)) {
                touches_.touchMoved(MOUSE_FINGER, fromWindowPoints(event.motion.x, event.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 at = fromNormalised(event.tfinger.x, event.tfinger.y);
            const int64_t finger = static_cast<int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                touches_.touchBegan(finger, at);
            } else if (event.type == SDL_FINGERMOTION) {
                touches_.touchMoved(finger, at);
            } else {
                touches_.touchEnded(finger, at);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats a held key; dropping the repeats leaves the game one press and
            // one release.
            if (event.key.repeat != 0) {
                break;
            }
            sendKey(keyCodeOf(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also sends this event for controllers plugged in before the start, so no
            // separate scan is needed.
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            sendKey(GameControllerKeys::keyForButton(event.cbutton.button),
                    event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // A stick flung from one side to the other yields two changes, a release and then a
            // press.
            for (const auto& change : controllerKeys_.axisMoved(event.caxis.which, event.caxis.axis,
                                                                event.caxis.value)) {
                sendKey(change.key, change.pressed);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        default:
            break;
        }
    }

    void enterBackground() {
        // Losing the focus and being minimised can both arrive for one switch away; the flag makes
        // that a single callback.
        if (background_) {
            return;
        }
        background_ = true;
        // The lifts may never reach a window without focus, so the fingers are cancelled, and
        // before the application is told, so the scene has let go by then.
        touches_.cancelAll();
        application_.applicationDidEnterBackground();
    }

    void enterForeground() {
        // Focus gained also arrives when the window first opens, with no background to return
        // from.
        if (!background_) {
            return;
        }
        background_ = false;
        application_.applicationWillEnterForeground();
    }

    void updateFrameSize() {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window_, &width, &height);
        // An empty drawable is ignored and the last good size stays, which keeps later conversions
        // from working with a zero frame.
        if (width > 0 && height > 0) {
            // The device and the Director are given the same size, so that drawing and touch
            // conversion agree.
            device_.setDefaultTarget(0, width, height);
            Director::getInstance()->setFrameSize(static_cast<float>(width),
                                                  static_cast<float>(height));
        }
    }

    bool openInput(const PlatformOptions& options) { return input_.open(options, touches_); }
    void beforeFrame() { input_.beforeFrame(touches_); }

    bool shouldQuit() const {
        // An end can come from SDL's events, from the view or from the Director; run() treats the
        // three alike.
        return quit_ || view_.isEndRequested() || Director::getInstance()->hasEnded();
    }
    bool isInBackground() const { return background_; }

private:
    void sendKey(KeyCode code, bool pressed) { input_.sendKey(code, pressed); }

    // Added events carry a device index, removed ones the instance id.
    void openController(int deviceIndex) {
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            log("SdlPlatform: game controller %d does not open: %s", deviceIndex, SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // Keyed by instance id, because that is what the removal event carries.
        if (!controllers_.emplace(id, controller).second) {
            SDL_GameControllerClose(controller); // already open: SDL counts the opens
            return;
        }
        const char* name = SDL_GameControllerName(controller);
        log("SdlPlatform: game controller \"%s\" plays as keys", name != nullptr ? name : "?");
    }

    void closeController(SDL_JoystickID id) {
        // Goes through sendKey(), so the releases are recorded and a replay lets go of the same
        // arrows.
        for (const auto& change : controllerKeys_.controllerRemoved(id)) {
            sendKey(change.key, change.pressed);
        }
        auto it = controllers_.find(id);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
        }
    }

    void handleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        // Losing the focus is enough to enter the background, even if the window stays visible.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        default:
            break;
        }
    }

    // Mouse positions are in window points; the frame is in drawable pixels (high DPI).
    Vec2 fromWindowPoints(int x, int y) const {
        int windowW = 0;
        int windowH = 0;
        SDL_GetWindowSize(window_, &windowW, &windowH);
        const Size frame = Director::getInstance()->getFrameSize();
        // With a window 1280 points wide and a frame of 2560 pixels, x = 320 becomes pixel 640. A
        // window size of 0 gives 0 instead of a division by zero.
        const float px = windowW > 0 ? x * frame.width / windowW : 0.0f;
        const float py = windowH > 0 ? y * frame.height / windowH : 0.0f;
        return Director::getInstance()->convertFramePointToDesign(px, py);
    }

    Vec2 fromNormalised(float x, float y) const {
        // SDL gives finger positions as fractions of the window, so the frame size alone scales
        // them: 0.5 of 2560 is pixel 1280.
        const Size frame = Director::getInstance()->getFrameSize();
        return Director::getInstance()->convertFramePointToDesign(x * frame.width,
                                                                  y * frame.height);
    }

    Application& application_;
    SDL_Window* window_;
    SdlView& view_;
    GLDevice& device_;
    // Must stay declared before input_: members are destroyed in reverse, and the session's
    // destructor still calls into touches_ to remove its observer.
    TouchInput touches_;
    InputSession input_;
    GameControllerKeys controllerKeys_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool quit_ = false;
    bool background_ = false;
};

} // namespace

int SdlPlatform::run(Application& application, const PlatformOptions& options) {
    static Window* window = nullptr; // kept: its context outlives run()
    // Deleting a window from an earlier run hides it and leaves its context in place; one that
    // failed is torn down.
    delete window;
    window = new Window();
    if (!window->open(application, options)) {
        delete window;
        window = nullptr;
        return 1;
    }
    static SdlView* view = nullptr;
    delete view;
    view = new SdlView(window->window());
    view->setViewName(options.title);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);

    // Created only after open() has made the context current. The size from the options is
    // provisional, and updateFrameSize() below replaces it with the drawable's.
    auto device = std::make_unique<GLDevice>(options.width, options.height);
    GLDevice* gl = device.get();
    log("SdlPlatform: drawing with %s", gl->getDescription().c_str());
    Renderer* renderer = Renderer::getInstance();
    renderer->setDevice(std::move(device));
    director->setSceneRenderer(renderer);
    Loop loop(application, window->window(), *view, *gl);
    // Comes before the launch callback, so the application lays out its first scene with the real
    // frame size.
    loop.updateFrameSize();
    if (!loop.openInput(options)) {
        return 1;
    }
    // Set before the launch callback, so that even a failed launch keeps the context for whatever
    // the callback has already created.
    window->markRan();

    if (!application.applicationDidFinishLaunching()) {
        log("ERROR SdlPlatform: the application did not launch");
        return 1;
    }
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const Uint64 ticksPerFrame = ticksPerSecond / 60;
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    const unsigned startFrame = director->getTotalFrames();
    // Counted apart from the Director's total, which may not start at 0.
    long framesRun = 0;
    int result = 0;
    while (!loop.shouldQuit() && (options.frames < 0 || framesRun < options.frames)) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            loop.handle(event);
        }
        // Checked again after the queue, so that closing the window does not run one more frame.
        if (loop.shouldQuit()) {
            break;
        }
        // One frame per 1/60 s: wait for its time; a late frame starts at once and the
        // schedule restarts from it rather than rushing to catch up.
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < nextFrame) {
            // Rounds down to whole milliseconds, so 16.6 ms waits for 16. The error does not add
            // up, because the next time is reckoned from the schedule and not from the moment of
            // waking.
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / ticksPerSecond));
        }
        // Due at 100 ms and on time, the next frame is due at about 116.7. Started at 130 instead,
        // the later value wins and the schedule goes on from 130, without making up the missed
        // frames.
        nextFrame = std::max(nextFrame + ticksPerFrame, SDL_GetPerformanceCounter());
        // Events are still polled and the wait above still applies, so the loop can be resumed and
        // does not spin. Paused rounds do not count towards options.frames.
        if (director->isPaused()) {
            continue; // in the background: nothing runs and nothing is drawn
        }
        loop.beforeFrame();
        director->mainLoop();
        ++framesRun;
        // Has to come before the swap, after which the back buffer's contents are no longer
        // defined. A failed save changes the exit code but does not stop the run.
        if (!options.screenshotFile.empty() &&
            static_cast<long>(director->getTotalFrames() - startFrame) == options.screenshotFrame &&
            !FrameCapture::saveFrame(options.screenshotFile)) {
            result = 2;
        }
        SDL_GL_SwapWindow(window->window());
    }
    // An application already in the background has had this callback, and a second one would
    // repeat its saving.
    if (!loop.isInBackground()) {
        application.applicationDidEnterBackground();
    }
    return result;
}

} // namespace engine
