#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/events/EventKeyboard.h"
#include "engine/platform/headless/InputEvent.h"

namespace engine {

class FrameInput;
class TouchInput;
struct PlatformOptions;

/// The input a platform gives a run besides the window's own: a replay of a recording, a
/// built-in player, and the recording of all input (the window's included) to a file. Both
/// platforms drive one the same way, so a session recorded in one replays in the other.
/// Main thread.
class InputSession {
public:
    InputSession() = default;
    ~InputSession();
    InputSession(const InputSession&) = delete;
    InputSession& operator=(const InputSession&) = delete;

    /// Reads the replay and opens the recording the options name, and watches `touches` for
    /// the recording. False, with the reason logged, when a file cannot be read or written or
    /// the replay holds a line that is not an event; nothing runs then.
    bool open(const PlatformOptions& options, TouchInput& touches);

    /// Before each frame: the player, then the replay's events stamped for this frame.
    void beforeFrame(TouchInput& touches);

    /// A key from the window (or a replay): recorded, then dispatched to the scene.
    void sendKey(KeyCode code, bool pressed);

    /// The recording's events so far (for tests); the file gets each as it comes.
    const std::vector<InputEvent>& getRecorded() const { return recorded_; }
    /// Replay events not yet played.
    size_t getReplayLeft() const { return replay_.size() - replayNext_; }

    /// Reads a recording: every line an event (or a comment), frames never going back.
    static bool readFile(const std::string& path, std::vector<InputEvent>& events,
                         std::string& error);

private:
    void record(InputEvent event);

    std::vector<InputEvent> replay_;
    size_t replayNext_ = 0;
    FrameInput* player_ = nullptr;
    TouchInput* touches_ = nullptr;
    std::ofstream recording_;
    std::string recordingPath_;
    std::vector<InputEvent> recorded_;
    bool recordingFailed_ = false;
};

} // namespace engine
