#pragma once

#include <string>

#include "progression/FormatedTime.h"

namespace engine {
class Node;
} // namespace engine

namespace tavelorn {

/// Small helpers shared by the menus, the shop and the run.
class Utils {
public:
    /// Pauses the node (its actions, scheduled updates and listeners) and all its descendants.
    /// Null is ignored.
    static void pauseNode(engine::Node* node);
    /// Resumes the node and all its descendants. Null is ignored.
    static void resumeNode(engine::Node* node);

    /// Fixed notation with the given number of decimals and "," between groups of three digits
    /// (1234567 with 0 decimals gives "1,234,567"). Negative decimals count as 0.
    static std::string formatValueWithComma(float value, int decimals);

    /// Seconds from one timestamp to another: to - from.
    static float getCountdownTime(long from, long to);

    /// Splits seconds into hours, minutes and seconds as FormatedTime describes. A null time
    /// is ignored.
    static void formatTime(FormatedTime* time, float seconds);
};

} // namespace tavelorn
