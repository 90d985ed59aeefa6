#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

/// One unit of generation work: a name for the log and a job returning success.
struct Task {
    std::string name;
    std::function<bool()> run;
};

/// Runs the tasks on `threads` worker threads (tasks must not share mutable state) and returns
/// true when every task succeeded. Output does not depend on the order tasks finish in.
bool runTasks(const std::vector<Task>& tasks, unsigned threads);

} // namespace assetgen
