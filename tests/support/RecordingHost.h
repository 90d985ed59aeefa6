#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace testsupport {

/// A host that only records the calls it gets, for tests of what the game asks of the host.
class RecordingHost : public tavelorn::platform::Host {
public:
    struct Call {
        std::string name;
        std::string signature;
        std::vector<tavelorn::platform::HostArgument> arguments;
    };

    bool callVoid(const tavelorn::platform::HostMethod& method,
                  const std::vector<tavelorn::platform::HostArgument>& arguments) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({method.name, method.signature, arguments});
        return true;
    }

    std::optional<bool>
    callBool(const tavelorn::platform::HostMethod& method,
             const std::vector<tavelorn::platform::HostArgument>& arguments) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({method.name, method.signature, arguments});
        return answer;
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    /// What callBool answers; nothing plays a host without the method.
    std::optional<bool> answer = true;

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

} // namespace testsupport
