#pragma once

#include <string>

#include "hero/FormatedTime.h"

namespace tavelorn {

/// The shop's countdown as it reads: whole hours, minutes and seconds, "1h 59m 7s".
class CountdownText {
public:
    static std::string of(const FormatedTime& time);
};

} // namespace tavelorn
