#pragma once

namespace tavelorn {

/// A duration split for display. Each part is a float with its fraction kept: hours is the
/// whole duration in hours, minutes the remainder below an hour in minutes, seconds the
/// remainder below a minute.
struct FormatedTime {
    float hours = 0.0f;
    float minutes = 0.0f;
    float seconds = 0.0f;
    /// The whole duration in seconds, for those who fill it (the shop's countdown).
    float total = 0.0f;
};

} // namespace tavelorn
