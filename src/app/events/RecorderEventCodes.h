#pragma once

namespace tavelorn::events {

// Codes of a host screen recorder that this platform does not have: nothing posts them, but the
// end-of-game scene still reacts to them, so they stay reserved.
inline constexpr int recorder_video_ready_code = 31;
inline constexpr int recorder_video_dismissed_code = 32;

} // namespace tavelorn::events
