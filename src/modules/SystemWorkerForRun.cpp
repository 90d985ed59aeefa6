/*
 * Makes the worker of a run from settings that outlive it: the sandbox course held here, the
 * stored tutorial preference and the shared random engine. Each createForRun call draws one seed,
 * so the number of runs made before also decides which world comes next.
 */
#include <utility>

#include "engine/base/math/Random.h"
#include "modules/SystemWorker.h"
#include "progression/Prefs.h"

namespace copperleaf::modules {

namespace {

// Unlocked, so setting the course and creating a run belong on the same thread.
SandboxCourse& sandboxOfRuns() {
    static SandboxCourse sandbox;
    return sandbox;
}

} // namespace

void SystemWorker::setSandbox(const SandboxCourse& sandbox) {
    sandboxOfRuns() = sandbox;
}

const SandboxCourse& SystemWorker::getSandbox() {
    return sandboxOfRuns();
}

std::unique_ptr<SystemWorker>
SystemWorker::createForRun(std::shared_ptr<tavelorn::GameState> rules) {
    return createForRun(std::move(rules), tavelorn::Prefs::instance());
}

std::unique_ptr<SystemWorker> SystemWorker::createForRun(std::shared_ptr<tavelorn::GameState> rules,
                                                         tavelorn::Prefs& prefs) {
    return std::make_unique<SystemWorker>(std::move(rules), prefs.showTutorial(),
                                          engine::Random::next(), sandboxOfRuns());
}

} // namespace copperleaf::modules
