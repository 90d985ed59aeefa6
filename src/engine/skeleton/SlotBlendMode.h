#pragma once

namespace engine {

/// How a slot's attachment is blended over what is already drawn.
enum class SlotBlendMode { Normal, Additive, Multiply, Screen };

} // namespace engine
