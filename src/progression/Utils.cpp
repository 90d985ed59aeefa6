#include "progression/Utils.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/base/Node.h"
#include "progression/comma_numpunct.h"

namespace tavelorn {

void Utils::pauseNode(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    node->pause();
    for (engine::Node* child : node->getChildren()) {
        pauseNode(child);
    }
}

void Utils::resumeNode(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    node->resume();
    for (engine::Node* child : node->getChildren()) {
        resumeNode(child);
    }
}

std::string Utils::formatValueWithComma(float value, int decimals) {
    std::ostringstream stream;
    // The locale owns the facet and deletes it with the last copy of the locale.
    stream.imbue(std::locale(std::locale::classic(), new comma_numpunct));
    // A negative precision would fall back to six decimals.
    stream << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << value;
    return stream.str();
}

float Utils::getCountdownTime(long from, long to) {
    return static_cast<float>(to - from);
}

void Utils::formatTime(FormatedTime* time, float seconds) {
    if (time == nullptr) {
        return;
    }
    time->hours = seconds / 3600.0f;
    time->minutes = std::fmod(seconds, 3600.0f) / 60.0f;
    time->seconds = std::fmod(seconds, 60.0f);
}

} // namespace tavelorn
