#pragma once

#include <locale>
#include <string>

namespace tavelorn {

/// Number punctuation with "," between groups of three digits, for imbuing a stream.
class comma_numpunct : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\03"; }
};

} // namespace tavelorn
