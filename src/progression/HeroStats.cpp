/*
 * Builds a text dump of the hero's attributes by appending one "label: value" line after another
 * to a single string, between two ruler lines. The two local helpers differ in their format:
 * decimals get one digit after the point, so a running speed of -20 reads "running speed: -20.0",
 * and counts print as whole numbers.
 */
#include "progression/HeroStats.h"

#include <cstdio>

namespace tavelorn {

namespace {

void appendFloat(std::string& out, const char* label, float value) {
    // snprintf stops at 95 characters plus the terminator, so an overlong label would cut the line
    // short, newline included, rather than overrun the buffer.
    char line[96];
    std::snprintf(line, sizeof line, "%s: %.1f\n", label, static_cast<double>(value));
    out += line;
}

void appendInt(std::string& out, const char* label, int value) {
    char line[96];
    std::snprintf(line, sizeof line, "%s: %d\n", label, value);
    out += line;
}

} // namespace

std::string HeroStats::toString() const {
    std::string out = "\n======================\n";
    appendFloat(out, "JUMP_FORCE_X", JUMP_FORCE_X);
    appendFloat(out, "JUMP_FORCE_Y", JUMP_FORCE_Y);
    appendFloat(out, "running speed", runningSpeed);
    appendFloat(out, "sprint speed", sprintSpeed);
    appendFloat(out, "sprint duration", SPRINT_DURATION);
    appendFloat(out, "doubleJumpForceX", doubleJumpForceX);
    appendFloat(out, "doubleJumpForceY", doubleJumpForceY);
    appendFloat(out, "adrenaline regeneration", adrenalineRegeneration);
    appendFloat(out, "slide duration", SLIDE_DURATION);
    appendFloat(out, "rotation", rotation);
    appendFloat(out, "immunity", immunity);
    appendFloat(out, "CATAPULT_FORCE_X", CATAPULT_FORCE_X);
    appendFloat(out, "CATAPULT_FORCE_Y", CATAPULT_FORCE_Y);
    appendFloat(out, "luck", luck);
    appendFloat(out, "magnetField", magnetField);
    appendFloat(out, "magnetForce", magnetForce);
    appendInt(out, "lives", lives);
    appendInt(out, "taps", taps);
    appendFloat(out, "slow motion duration", slowMotionDuration);
    appendFloat(out, "glider duration", gliderDuration);
    out += "======================\n";
    return out;
}

} // namespace tavelorn
