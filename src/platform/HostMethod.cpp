/*
 * Checks the arguments of a host call against a JNI signature and renders the call as text.
 * argumentsMatch turns the part between the parentheses into a list of kinds and compares it with
 * the variants position by position; the return type after the closing parenthesis is not looked
 * at.
 */
#include "platform/HostMethod.h"

#include <cstring>

namespace tavelorn::platform {

namespace {

// Unsupported fits no HostArgument, so a signature that yields it is refused whatever is passed.
enum class Kind { Int, Long, String, Unsupported };

// The parameter kinds between the parentheses of a JNI signature.
std::vector<Kind> parameterKinds(const char* signature) {
    std::vector<Kind> kinds;
    const char* p = std::strchr(signature, '(');
    if (p == nullptr) {
        // One Unsupported entry, not an empty list: an empty list would match a call without
        // arguments.
        return {Kind::Unsupported};
    }
    for (++p; *p != '\0' && *p != ')'; ++p) {
        switch (*p) {
        case 'I':
            kinds.push_back(Kind::Int);
            break;
        case 'J':
            kinds.push_back(Kind::Long);
            break;
        case 'L': {
            const char* end = std::strchr(p, ';');
            if (end == nullptr) {
                return {Kind::Unsupported};
            }
            // The 18 characters include the closing semicolon, so a longer class name such as
            // StringBuilder does not pass as String.
            const bool isString = std::strncmp(p, "Ljava/lang/String;", 18) == 0;
            kinds.push_back(isString ? Kind::String : Kind::Unsupported);
            // Leaves p on the semicolon, and the loop's increment steps past it:
            // "(ILjava/lang/String;)V" gives Int, String.
            p = end;
            break;
        }
        default:
            kinds.push_back(Kind::Unsupported);
            break;
        }
    }
    return kinds;
}

} // namespace

bool argumentsMatch(const HostMethod& method, const std::vector<HostArgument>& arguments) {
    const std::vector<Kind> kinds = parameterKinds(method.signature);
    if (kinds.size() != arguments.size()) {
        return false;
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        const bool fits =
            (kinds[i] == Kind::Int && std::holds_alternative<int32_t>(arguments[i])) ||
            (kinds[i] == Kind::Long && std::holds_alternative<int64_t>(arguments[i])) ||
            (kinds[i] == Kind::String && std::holds_alternative<std::string>(arguments[i]));
        if (!fits) {
            return false;
        }
    }
    return true;
}

std::string describeCall(const HostMethod& method, const std::vector<HostArgument>& arguments) {
    std::string text = std::string(method.name) + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        if (const auto* number = std::get_if<int32_t>(&arguments[i])) {
            text += std::to_string(*number);
        } else if (const auto* wide = std::get_if<int64_t>(&arguments[i])) {
            text += std::to_string(*wide);
        } else {
            text += "\"" + std::get<std::string>(arguments[i]) + "\"";
        }
    }
    return text + ")";
}

} // namespace tavelorn::platform
