#pragma once

namespace engine {

/// Where the block of lines sits in a label that is taller than its text.
enum class TextVAlignment { TOP, CENTER, BOTTOM };

} // namespace engine
