#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/base/events/Touch.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/platform/headless/InputEvent.h"

namespace engine {

/// Turns fingers (and the mouse) into the engine's touch events: one Touch per finger from
/// down to up, dispatched through the Director's event dispatcher as EventTouch began, moved,
/// ended or cancelled. Locations are design points (Director::convertFramePointToDesign turns
/// window pixels into them). The platforms feed it; a built-in player may too. Main thread.
///
/// Touch ids are small numbers handed out in order (0, 1, ...), reused once a finger is up;
/// a platform's own finger ids only key the fingers.
class TouchInput {
public:
    TouchInput() = default;
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    /// A finger already down is moved instead.
    void touchBegan(int64_t finger, const Vec2& location);
    /// Unknown fingers are ignored.
    void touchMoved(int64_t finger, const Vec2& location);
    void touchEnded(int64_t finger, const Vec2& location);
    /// Unknown fingers are ignored.
    void touchCancelled(int64_t finger);
    /// Every finger down is cancelled (focus lost).
    void cancelAll();

    /// Sees every touch event as it is dispatched (frame left 0): a recording of the input.
    using Observer = std::function<void(const InputEvent&)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    size_t getActiveCount() const { return fingers_.size(); }

private:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    void dispatch(Phase phase, int64_t finger, Touch* touch);
    int freeId() const;

    std::map<int64_t, RefPtr<Touch>> fingers_;
    Observer observer_;
};

} // namespace engine
