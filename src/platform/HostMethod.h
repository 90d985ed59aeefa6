#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavelorn::platform {

/// A static method of the host class, as a JNI lookup names it: the method name and its type
/// signature, e.g. {"sumbitHighscore", "(I)V"}.
struct HostMethod {
    const char* name;
    const char* signature;
};

/// One argument of a host call: a Java int ("I"), long ("J") or String
/// ("Ljava/lang/String;").
using HostArgument = std::variant<int32_t, int64_t, std::string>;

/// Whether the arguments fit the parameter list of the method's signature, kind by kind.
bool argumentsMatch(const HostMethod& method, const std::vector<HostArgument>& arguments);

/// "name(arg, arg)" for the log; strings are quoted.
std::string describeCall(const HostMethod& method, const std::vector<HostArgument>& arguments);

} // namespace tavelorn::platform
