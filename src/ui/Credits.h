#pragma once

#include <vector>

namespace tavelorn {

/// One block of the credits: a heading and its lines. An empty heading is no heading.
struct CreditsSection {
    const char* heading;
    std::vector<const char*> entries;
};

/// Who made the game, and the free software and fonts it is built with, with the notices
/// their licences ask for.
const std::vector<CreditsSection>& creditsSections();

} // namespace tavelorn
