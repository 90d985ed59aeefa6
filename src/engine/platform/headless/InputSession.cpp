/*
 * Feeds a run with input from a built-in player and a replay file, and records what passes through
 * to another file. open() reads the replay in full and hooks the recorder onto the TouchInput;
 * from then on beforeFrame() plays what is due. Touches reach record() through the TouchInput's
 * observer, keys through sendKey(), so replayed and played input is recorded like the window's.
 * Frame stamps come from the Director's total, the same count on recording and on replay.
 */
#include "engine/platform/headless/InputSession.h"

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/platform/headless/FrameInput.h"
#include "engine/platform/headless/PlatformOptions.h"
#include "engine/platform/headless/TouchInput.h"

namespace engine {
namespace {

// Events arriving now belong to the frame that runs next.
unsigned nextFrame() {
    // With 41 frames run, an event is stamped 42, and beforeFrame() also computes 42 just before
    // that frame, so a replay delivers it at the same point.
    return Director::getInstance()->getTotalFrames() + 1;
}

} // namespace

InputSession::~InputSession() {
    // The observer captures this session, so it must not stay behind. The TouchInput therefore has
    // to outlive the session.
    if (touches_ != nullptr) {
        touches_->setObserver(nullptr);
    }
}

bool InputSession::readFile(const std::string& path, std::vector<InputEvent>& events,
                            std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    events.clear();
    std::string line;
    // Comments and blank lines are counted too, so the number in an error is the line's real place
    // in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::string why;
        auto event = InputEvent::parse(line, why);
        if (!event) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        // beforeFrame() walks the events with one forward cursor, so they must be in order. Frames
        // 3, 3, 5 load; 5 followed by 3 is refused.
        if (!events.empty() && event->frame < events.back().frame) {
            error = path + ":" + std::to_string(number) + ": frame " +
                    std::to_string(event->frame) + " comes after frame " +
                    std::to_string(events.back().frame);
            return false;
        }
        events.push_back(*event);
    }
    return true;
}

bool InputSession::open(const PlatformOptions& options, TouchInput& touches) {
    player_ = options.frameInput;
    if (!options.replayFile.empty()) {
        std::string error;
        if (!readFile(options.replayFile, replay_, error)) {
            log("ERROR InputSession: the replay does not load: %s", error.c_str());
            return false;
        }
        log("InputSession: replaying %zu events from %s", replay_.size(),
            options.replayFile.c_str());
    }
    if (!options.recordFile.empty()) {
        recording_.open(options.recordFile, std::ios::trunc);
        if (!recording_) {
            log("ERROR InputSession: cannot write the recording %s", options.recordFile.c_str());
            return false;
        }
        recordingPath_ = options.recordFile;
        recording_ << "# tavelorn input: FRAME began|moved|ended|cancelled FINGER X Y, or "
                      "FRAME keydown|keyup CODE\n";
        // Set only when recording, so that a session without one leaves the observer alone when it
        // is destroyed.
        touches_ = &touches;
        touches.setObserver([this](const InputEvent& event) { record(event); });
    }
    return true;
}

void InputSession::record(InputEvent event) {
    if (recordingPath_.empty()) {
        return;
    }
    // Touch events arrive from the observer with frame 0 and key events are built without one;
    // both get their stamp here, on this function's own copy.
    event.frame = nextFrame();
    recorded_.push_back(event);
    event.write(recording_);
    // Flushed per event: a session that crashes keeps its input up to the crash.
    recording_.flush();
    // The flag keeps a full disk from logging the same error at each event; events still go into
    // recorded_.
    if (!recording_ && !recordingFailed_) {
        recordingFailed_ = true;
        log("ERROR InputSession: writing the recording %s failed", recordingPath_.c_str());
    }
}

void InputSession::sendKey(KeyCode code, bool pressed) {
    // Keys the engine has no code for are neither recorded nor dispatched.
    if (code == KeyCode::KEY_NONE) {
        return;
    }
    InputEvent event;
    event.kind = pressed ? InputEvent::Kind::KEY_DOWN : InputEvent::Kind::KEY_UP;
    event.code = static_cast<int64_t>(code);
    // Recorded before the dispatch, so a handler that crashes on this key still leaves it in the
    // file.
    record(event);
    EventKeyboard key(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&key);
}

void InputSession::beforeFrame(TouchInput& touches) {
    const unsigned frame = nextFrame();
    // The player first: it may look at the state the last frame left (a state hash does)
    // before this frame's input changes anything.
    if (player_ != nullptr) {
        player_->beforeFrame(frame, touches);
    }
    // Several events may share a frame and are played in file order. Using <= also delivers events
    // stamped before the current frame, which would otherwise block the cursor for good.
    while (replayNext_ < replay_.size() && replay_[replayNext_].frame <= frame) {
        const InputEvent& event = replay_[replayNext_++];
        const Vec2 at(event.x, event.y);
        switch (event.kind) {
        case InputEvent::Kind::BEGAN:
            touches.touchBegan(event.code, at);
            break;
        case InputEvent::Kind::MOVED:
            touches.touchMoved(event.code, at);
            break;
        case InputEvent::Kind::ENDED:
            touches.touchEnded(event.code, at);
            break;
        case InputEvent::Kind::CANCELLED:
            touches.touchCancelled(event.code);
            break;
        case InputEvent::Kind::KEY_DOWN:
        case InputEvent::Kind::KEY_UP:
            sendKey(static_cast<KeyCode>(event.code), event.kind == InputEvent::Kind::KEY_DOWN);
            break;
        }
    }
}

} // namespace engine
