/*
 * Runs an application on a page's canvas: run() makes the WebGL 2 context and the engine objects,
 * installs the browser callbacks, mounts the save folder and hands control to the browser, which
 * then calls frame() again and again. Input callbacks turn browser events into touches and key
 * events, while others follow resizes, focus and visibility. All of them work on the one global
 * page, so it must be filled in before they are installed. The application launches in the first
 * frame() that finds the saved data loaded, and input before that is dropped.
 */
#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/platform/headless/TouchInput.h"
#include "engine/platform/web/WebView.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {
namespace {

constexpr const char* CANVAS = "#canvas";
// The mouse goes through the same TouchInput as the fingers and needs an id of its own there.
constexpr int64_t MOUSE_FINGER = -1;
constexpr double FRAME_MS = 1000.0 / 60.0;
// requestAnimationFrame jitters by a millisecond or so around the display's beat.
constexpr double FRAME_SLACK_MS = 2.0;

// Maps the browser's key value, which is a name such as "Enter" or the character typed. Letters of
// both cases give one code, so Shift makes no difference: 'c' and 'C' are both KEY_A + 2. This
// relies on the letter codes, and the digit codes, being consecutive in KeyCode.
KeyCode keyCodeOf(const char* key) {
    struct Named {
        const char* name;
        KeyCode code;
    };
    static const Named named[] = {
        {"Escape", KeyCode::KEY_BACK},
        {"GoBack", KeyCode::KEY_BACK},
        {"ContextMenu", KeyCode::KEY_MENU},
        {"Backspace", KeyCode::KEY_BACKSPACE},
        {"Tab", KeyCode::KEY_TAB},
        {"Enter", KeyCode::KEY_ENTER},
        {" ", KeyCode::KEY_SPACE},
        {"ArrowLeft", KeyCode::KEY_LEFT_ARROW},
        {"ArrowRight", KeyCode::KEY_RIGHT_ARROW},
        {"ArrowUp", KeyCode::KEY_UP_ARROW},
        {"ArrowDown", KeyCode::KEY_DOWN_ARROW},
    };
    for (const Named& entry : named) {
        if (std::strcmp(key, entry.name) == 0) {
            return entry.code;
        }
    }
    // Only one-byte strings pass. "F1" or an accented letter, which takes two bytes in UTF-8, ends
    // as KEY_NONE.
    if (key[0] != '\0' && key[1] == '\0') {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (c - 'a'));
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (c - '0'));
        }
    }
    return KeyCode::KEY_NONE;
}

// Browsers start audio suspended until the page is touched; SDL's own resumer may not have
// seen the gesture yet, so every gesture asks too.
void resumeAudio() {
    // There may be no audio context yet, in which case this does nothing.
    EM_ASM({
        var sdl = Module['SDL2'];
        var context = sdl && sdl.audioContext;
        if (context && context.state == 'suspended') {
            context.resume();
        }
    });
}

// Everything the browser's callbacks need; lives as long as the page.
struct Page {
    Application* application = nullptr;
    // Not owned: run() moves the owning pointer into the Renderer and keeps this one for resizes.
    GLDevice* device = nullptr;
    WebView* view = nullptr;
    TouchInput touches;
    // Set once, just before the launch callback; until then input and background changes are
    // ignored.
    bool launched = false;
    bool background = false;
    // True from a left press on the canvas until its release or until the pointer leaves.
    bool mouseDown = false;
    Vec2 lastMouse;
    // When the next frame is due, in milliseconds on the clock of emscripten_get_now().
    double nextFrame = 0.0;
    long frames = 0;
    std::function<void()> afterFrame;

    // Gives the canvas one buffer pixel per device pixel and tells the device and the Director the
    // same size. A canvas of 800 x 600 CSS pixels at a ratio of 1.5 becomes 1200 x 900. The device
    // must be set before this is called.
    void updateFrameSize() {
        double cssWidth = 0.0;
        double cssHeight = 0.0;
        emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        // A canvas that is not laid out measures 0, so each side is kept at 1 or more.
        const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
        const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
        emscripten_set_canvas_element_size(CANVAS, width, height);
        device->setDefaultTarget(0, width, height);
        Director::getInstance()->setFrameSize(static_cast<float>(width),
                                              static_cast<float>(height));
    }

    // Event positions are CSS pixels from the canvas's corner; the frame is in device pixels.
    Vec2 toDesign(double x, double y) const {
        double cssWidth = 0.0;
        double cssHeight = 0.0;
        emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
        const Director* director = Director::getInstance();
        const Size frame = director->getFrameSize();
        // With a frame 1600 wide on a canvas 800 CSS pixels wide, x = 100 becomes 200. A canvas
        // without width gives 0 instead of a division by zero.
        const double px = cssWidth > 0.0 ? x * frame.width / cssWidth : 0.0;
        const double py = cssHeight > 0.0 ? y * frame.height / cssHeight : 0.0;
        return director->convertFramePointToDesign(static_cast<float>(px), static_cast<float>(py));
    }

    // Hiding a tab can send both a blur and a visibility event; the flag lets only the first one
    // through, so the application gets one callback. Touches are cancelled before that callback.
    void enterBackground() {
        if (background || !launched) {
            return;
        }
        background = true;
        touches.cancelAll();
        application->applicationDidEnterBackground();
    }

    void enterForeground() {
        if (!background) {
            return;
        }
        background = false;
        // The time away does not count: the next frame is due at once.
        nextFrame = emscripten_get_now();
        application->applicationWillEnterForeground();
    }
};

// Set by run() before the callbacks are installed, which is why they use it without a null check.
Page* page = nullptr;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    resumeAudio();
    if (!page->launched) {
        return EM_TRUE;
    }
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The list also holds fingers that are down but did not change. Without this check, a
        // second finger landing would begin the first one's touch again.
        if (!point.isChanged) {
            continue;
        }
        const int64_t finger = point.identifier;
        const Vec2 at =
            page->toDesign(static_cast<double>(point.targetX), static_cast<double>(point.targetY));
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            page->touches.touchBegan(finger, at);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            page->touches.touchMoved(finger, at);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            page->touches.touchEnded(finger, at);
            break;
        // Of the four types installed for this handler, only the cancel is left here, and it needs
        // no position.
        default:
            page->touches.touchCancelled(finger);
            break;
        }
    }
    return EM_TRUE; // no emulated mouse events after a touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Browsers accept a press as a reason to start audio, but not a mere move.
        resumeAudio();
    }
    if (!page->launched) {
        return EM_FALSE;
    }
    const Vec2 at =
        page->toDesign(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event->button == 0) {
            page->mouseDown = true;
            page->lastMouse = at;
            page->touches.touchBegan(MOUSE_FINGER, at);
        }
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        // Moving without the button held is no touch.
        if (page->mouseDown) {
            page->lastMouse = at;
            page->touches.touchMoved(MOUSE_FINGER, at);
        }
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // The press may have begun outside the canvas, or its touch may have ended when the
        // pointer left; such a release must not end a touch.
        if (page->mouseDown && event->button == 0) {
            page->mouseDown = false;
            page->touches.touchEnded(MOUSE_FINGER, at);
        }
        break;
    default: // left the canvas: the finger lifts where it was last seen
        if (page->mouseDown) {
            page->mouseDown = false;
            page->touches.touchEnded(MOUSE_FINGER, page->lastMouse);
        }
        break;
    }
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    resumeAudio();
    const KeyCode code = keyCodeOf(event->key);
    if (code == KeyCode::KEY_NONE) {
        return EM_FALSE; // the browser's own keys keep working
    }
    // Repeats are not dispatched but are still consumed below, so a held arrow key does not scroll
    // the page either.
    if (page->launched && !event->repeat) {
        // The event lives on the stack, so listeners must not keep the pointer.
        EventKeyboard key(code, type == EMSCRIPTEN_EVENT_KEYDOWN);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&key);
    }
    return EM_TRUE; // no page scrolling on the arrows and Space
}

// The canvas's buffer does not follow its CSS size by itself, so it is measured again on window
// resizes.
EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    page->updateFrameSize();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        page->enterBackground();
    } else {
        page->enterForeground();
    }
    return EM_FALSE;
}

// Shares the background flag with onVisibility: whichever event comes first makes the change, and
// the other finds nothing to do.
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*) {
    if (type == EMSCRIPTEN_EVENT_BLUR) {
        page->enterBackground();
    } else {
        page->enterForeground();
    }
    return EM_FALSE;
}

// Pointer events are taken from the canvas, so positions are relative to it. Keys are taken from
// the window, so they arrive without the canvas having focus.
void installCallbacks() {
    emscripten_set_touchstart_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(CANVAS, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseleave_callback(CANVAS, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocus);
}

// The writable folder is IndexedDB-backed: loaded once before launch, written back (one write
// at a time, the last request repeated) after every flush of the store, from any thread.
void mountSaves(const char* path) {
    // Reading from IndexedDB is asynchronous, so this returns before the files are there; frame()
    // polls tavelornSavesReady and holds the launch back until then.
    EM_ASM(
        {
            var path = UTF8ToString($0);
            FS.mkdirTree(path);
            FS.mount(IDBFS, {}, path);
            Module.tavelornSavesReady = false;
            FS.syncfs(
                true, function(error) {
                    // A failed read is logged and still counts as ready, otherwise the game would
                    // never launch.
                    if (error) {
                        console.log('WebPlatform: saved data not read from the browser: ' + error);
                    }
                    Module.tavelornSavesReady = true;
                });
            var writing = false;
            var again = false;
            Module.tavelornWriteSaves = function() {
                // A flag and not a count: three requests during one write lead to a single further
                // write, which covers them all since it saves the folder as it is by then.
                if (writing) {
                    again = true;
                    return;
                }
                writing = true;
                FS.syncfs(
                    false, function(error) {
                        writing = false;
                        if (error) {
                            console.log('WebPlatform: saved data not written to the browser: ' +
                                        error);
                        }
                        if (again) {
                            again = false;
                            Module.tavelornWriteSaves();
                        } else {
                            Module.tavelorn = Module.tavelorn || {};
                            // Goes up once the pending requests are worked off, so a write and its
                            // repeat add 1 together.
                            Module.tavelorn.saves = (Module.tavelorn.saves || 0) + 1;
                        }
                    });
            };
        },
        path);
    // The file system and Module belong to the main thread, so a flush on another thread queues
    // the call there and does not wait for it. The observer is set after the script above has
    // defined the function.
    KeyValueStore::setFlushObserver(
        [] { MAIN_THREAD_ASYNC_EM_ASM({ Module.tavelornWriteSaves(); }); });
}

// Called by the browser at the display's rate. Until the saves are loaded it only waits; then it
// launches the application, and from there on it checks for the end, keeps the pace and runs the
// engine's loop.
void frame(void*) {
    Director* director = Director::getInstance();
    if (!page->launched) {
        if (EM_ASM_INT({ return Module.tavelornSavesReady ? 1 : 0; }) == 0) {
            return;
        }
        page->launched = true;
        if (!page->application->applicationDidFinishLaunching()) {
            log("ERROR WebPlatform: the application did not launch");
            emscripten_cancel_main_loop();
            return;
        }
        // Launching can take long, so the schedule starts when it is done.
        page->nextFrame = emscripten_get_now();
    }
    // Checked before the pace and the pause, so the game can end while it is paused.
    if (page->view->isEndRequested() || director->hasEnded()) {
        if (!page->background) {
            page->application->applicationDidEnterBackground();
        }
        log("WebPlatform: the game ended; the page keeps its last frame");
        emscripten_cancel_main_loop();
        return;
    }
    // One frame per 1/60 s on displays of any rate; a late frame restarts the schedule.
    const double now = emscripten_get_now();
    // On a 120 Hz display with a frame due at 16.7 ms, the call at 8.3 is skipped and the one at
    // 16.7 runs. The slack lets a call at 16.0 run too; without it that frame would wait for the
    // next refresh.
    if (now + FRAME_SLACK_MS < page->nextFrame) {
        return;
    }
    // On time, adding to the due time keeps a steady beat: 16.7 becomes 33.3. If the frame due at
    // 16.7 only runs at 100, the next is due at 98, so it runs on the next call and missed frames
    // are not made up.
    page->nextFrame = std::max(page->nextFrame + FRAME_MS, now - FRAME_SLACK_MS);
    if (director->isPaused()) {
        return; // in the background: nothing runs and nothing is drawn
    }
    director->mainLoop();
    ++page->frames;
    // Not reached on skipped or paused calls, so it runs once per frame of the main loop.
    if (page->afterFrame) {
        page->afterFrame();
    }
}

} // namespace

// The order matters: the context must be current before the device is made, the page complete
// before the callbacks are installed, and the saves mounted before the loop starts. The
// application must live as long as the page, since only its address is kept.
int WebPlatform::run(Application& application, const PlatformOptions& options, const char* savePath,
                     std::function<void()> afterFrame) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    const Application::ContextAttributes wanted = application.getContextAttributes();
    // WebGL 2 is the browser's counterpart of OpenGL ES 3.0.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // WebGL takes only yes or no for these buffers, so 24 depth bits and 16 ask for the same
    // thing.
    attributes.alpha = wanted.alphaBits > 0 ? EM_TRUE : EM_FALSE;
    attributes.depth = wanted.depthBits > 0 ? EM_TRUE : EM_FALSE;
    attributes.stencil = wanted.stencilBits > 0 ? EM_TRUE : EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(CANVAS, &attributes);
    // Failure to create a context is reported as zero or a negative value.
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        log("ERROR WebPlatform: no WebGL 2 context on %s (%d)", CANVAS, static_cast<int>(context));
        // Our page has a line for it; another page just logs.
        EM_ASM({
            var line = document.getElementById('failure');
            if (line) {
                line.textContent = 'This browser cannot draw the game: it has no WebGL 2.';
            }
        });
        return 1;
    }

    // On the heap because the callbacks use it after run() has given control to the browser.
    page = new Page();
    page->application = &application;
    page->afterFrame = std::move(afterFrame);
    page->view = new WebView();
    page->view->setViewName(options.title);
    Director* director = Director::getInstance();
    director->setOpenGLView(page->view);
    auto device = std::make_unique<GLDevice>(options.width, options.height);
    // Taken before the move below, which leaves the local pointer empty.
    page->device = device.get();
    log("WebPlatform: drawing with %s", page->device->getDescription().c_str());
    Renderer* renderer = Renderer::getInstance();
    renderer->setDevice(std::move(device));
    director->setSceneRenderer(renderer);
    // Replaces the size from the options with the canvas's real one before the first frame.
    page->updateFrameSize();
    installCallbacks();
    mountSaves(savePath);
    // A rate of 0 means requestAnimationFrame. The last argument makes Emscripten leave run() by
    // throwing, so the caller does not continue either.
    emscripten_set_main_loop_arg(frame, nullptr, 0, EM_TRUE);
    return 0; // not reached: the loop above never returns
}

// Can be called from any thread: it waits for the main thread to run the script, so both strings
// are still alive when they are read.
void WebPlatform::tellPage(const std::string& key, const std::string& value) {
    MAIN_THREAD_EM_ASM(
        {
            Module.tavelorn = Module.tavelorn || {};
            Module.tavelornChanged = Module.tavelornChanged || {};
            var key = UTF8ToString($0);
            var value = UTF8ToString($1);
            if (Module.tavelorn[key] != value) {
                Module.tavelorn[key] = value;
                // Stamped only when the value differs, so telling the same value twice keeps the
                // time of the first.
                Module.tavelornChanged[key] = performance.now();
            }
        },
        key.c_str(), value.c_str());
}

} // namespace engine
