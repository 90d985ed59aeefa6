#pragma once

namespace engine {

/// Where a play stands. An ID that never played, was stopped or has ended is Stopped.
enum class AudioState { Stopped, Playing, Paused };

} // namespace engine
