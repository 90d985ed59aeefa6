#pragma once

namespace engine {

/// Where the lines of a text sit across the label's width.
enum class TextHAlignment { LEFT, CENTER, RIGHT };

} // namespace engine
