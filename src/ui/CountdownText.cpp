/*
 * Joins three truncated numbers into one string; nothing is rounded, so 59.9 seconds reads 59s and
 * not 60s.
 */
#include "ui/CountdownText.h"

namespace tavelorn {
namespace {

long whole(float value) {
    return static_cast<long>(value);
}

} // namespace

std::string CountdownText::of(const FormatedTime& time) {
    return std::to_string(whole(time.hours)) + "h " + std::to_string(whole(time.minutes)) + "m " +
           std::to_string(whole(time.seconds)) + "s";
}

} // namespace tavelorn
