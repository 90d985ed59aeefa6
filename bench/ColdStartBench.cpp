// Cold start: from spawning the game to its first frame of the main menu, ten launches a case,
// each on fresh saved data. The game is the build tree's own (../tavelorn beside bench/).
//
// A headless run holds the splash for 30 frames, then counts the 0.5 s pause and the 0.5 s fade
// in frames: the main menu stands alone on frame 90 on any machine (LaunchThreadTest pins it),
// so a run of --frames 90 ends on that frame. The time taken is wall time up to the summary
// line, which follows the last frame and the save of going to the background (on /dev/shm where
// there is one, so that no disk sync is counted); `exit_ms` is the time until the process is
// gone. Goals (release build): under 100 ms headless, under 300 ms with the offscreen renderer.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// NOLINTNEXTLINE(readability-redundant-declaration): POSIX has no header that must declare it.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int first_menu_frame = 90;

fs::path gamePath() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path().parent_path() / "tavelorn";
}

/// A fresh folder for one launch's saved data, removed with it.
class DataFolder {
public:
    DataFolder() {
        const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string pattern = (base / "tavelorn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~DataFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct Launch {
    double toSummaryMs = 0.0;
    double toExitMs = 0.0;
    std::string summary;
    int status = -1;
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Runs the game with `args`, its standard output read through a pipe and its log thrown away;
/// nothing when it cannot be started.
std::optional<Launch> launch(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    Launch result;
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        output.append(buffer.data(), static_cast<size_t>(got));
        const size_t line = output.find("{\"frames\"");
        if (result.summary.empty() && line != std::string::npos &&
            output.find('\n', line) != std::string::npos) {
            result.toSummaryMs = millisecondsSince(start);
            result.summary = output.substr(line, output.find('\n', line) - line);
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.toExitMs = millisecondsSince(start);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/// Ten launches to the first main-menu frame; `offscreen` draws with OpenGL ES as a screenshot
/// run does. A screenshot asked for a frame after the last makes the renderer without saving.
void coldStart(benchmark::State& state, bool offscreen) {
    const fs::path game = gamePath();
    if (game.empty() || !fs::exists(game)) {
        state.SkipWithError(
            ("no game at " + game.string() + "; build the tavelorn target").c_str());
        return;
    }
    double exitMs = 0.0;
    for (auto _ : state) {
        DataFolder data;
        std::vector<std::string> args = {game.string(), "--headless",
                                         "--seed",      "7",
                                         "--frames",    std::to_string(first_menu_frame),
                                         "--data-dir",  data.path().string()};
        if (offscreen) {
            args.insert(args.end(), {"--screenshot", (data.path() / "unused.png").string(),
                                     "--at-frame", "1000000"});
        }
        const std::optional<Launch> run = launch(args);
        if (!run || run->status != 0 || run->summary.empty()) {
            state.SkipWithError("the game did not start or did not end cleanly");
            return;
        }
        if (run->summary.find("\"scene\":\"MainMenu\"") == std::string::npos) {
            state.SkipWithError(("not on the main menu: " + run->summary).c_str());
            return;
        }
        state.SetIterationTime(run->toSummaryMs / 1000.0);
        exitMs += run->toExitMs;
    }
    state.counters["exit_ms"] =
        benchmark::Counter(exitMs / static_cast<double>(state.iterations()));
}

void BM_ColdStartHeadless(benchmark::State& state) {
    coldStart(state, false);
}
BENCHMARK(BM_ColdStartHeadless)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColdStartOffscreenRenderer(benchmark::State& state) {
    coldStart(state, true);
}
BENCHMARK(BM_ColdStartOffscreenRenderer)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// What any launch costs before the game's own work: loading the program and its libraries,
/// static set-up, printing the options and leaving.
void BM_ProcessStartAndExit(benchmark::State& state) {
    const fs::path game = gamePath();
    if (game.empty() || !fs::exists(game)) {
        state.SkipWithError(("no game at " + game.string()).c_str());
        return;
    }
    for (auto _ : state) {
        const std::optional<Launch> run = launch({game.string(), "--help"});
        if (!run || run->status != 0) {
            state.SkipWithError("tavelorn --help failed");
            return;
        }
        state.SetIterationTime(run->toExitMs / 1000.0);
    }
}
BENCHMARK(BM_ProcessStartAndExit)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
