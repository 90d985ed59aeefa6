/*
 * Plays the phone host's part on the desktop. A call arrives as a method name, a signature and
 * arguments; callVoid checks it against the host_methods table, logs it and passes it to dispatch,
 * which writes local files, starts a video or leaves it at a log line, while callBool answers a
 * single query. Video results go back through the main thread queue and not from inside the call.
 * The mutex guards the presenter, the leaderboard, the share counter and the analytics appends.
 */
#include "platform/DesktopHost.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/log/Log.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "platform/HostMethods.h"
#include "platform/Platform.h"

namespace tavelorn::platform {

namespace {

constexpr int analytics_version = 1;

// -1: not set by the command line, then the environment decides.
std::atomic<int> reward_video_override{-1};

// Reads the variable once, on first use, and keeps the answer for the rest of the process. An
// unset variable means available, and only the four exact lower-case words turn it off: "no" does,
// "No" does not.
bool environmentRewardVideo() {
    static const bool available = [] {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the game sets the environment.
        const char* value = std::getenv("TAVELORN_REWARD_ADS");
        if (value == nullptr) {
            return true;
        }
        for (const char* off : {"0", "false", "off", "no"}) {
            if (std::strcmp(value, off) == 0) {
                return false;
            }
        }
        return true;
    }();
    return available;
}

// Compares the text and not the pointers, and includes the signature, so two methods with one name
// but different parameters stay distinct.
bool same(const HostMethod& a, const HostMethod& b) {
    return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.signature, b.signature) == 0;
}

// The return type follows the closing parenthesis: in "(I)V" close[1] is 'V' and close[2] ends the
// string. Only one-letter return types can match, and the left-to-right test stops before reading
// past the terminator.
bool returns(const HostMethod& method, char kind) {
    const char* close = std::strchr(method.signature, ')');
    return close != nullptr && close[1] == kind && close[2] == '\0';
}

bool known(const HostMethod& method) {
    for (const HostMethod& entry : host_methods::all) {
        if (same(entry, method)) {
            return true;
        }
    }
    return false;
}

std::string utcText(int64_t seconds, const char* format) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // gmtime_r fails when the year does not fit its field; the plain number of seconds is then
    // used as the text.
    if (gmtime_r(&time, &parts) == nullptr) {
        return std::to_string(seconds);
    }
    // Ample for the formats used in this file, the longest giving 23 characters for a four-digit
    // year. A longer format needs a larger buffer, since strftime leaves the contents unspecified
    // when the result does not fit.
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// Neither the index nor the alternative is checked gracefully here: a bad index is undefined
// behaviour and a wrong type throws. Both accessors rely on callVoid having run argumentsMatch
// first. The reference lasts only as long as the argument list.
const std::string& text(const std::vector<HostArgument>& arguments, size_t index) {
    return std::get<std::string>(arguments[index]);
}

int32_t integer(const std::vector<HostArgument>& arguments, size_t index) {
    return std::get<int32_t>(arguments[index]);
}

} // namespace

DesktopHost::DesktopHost(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
    // The paths below are built by plain concatenation, so "data" has to become "data/" to give
    // "data/leaderboard.json". An empty folder stays empty, which keeps the files relative to the
    // working directory instead of at the root.
    if (!dataFolder_.empty() && dataFolder_.back() != '/') {
        dataFolder_ += '/';
    }
}

bool DesktopHost::rewardVideoAvailable() {
    const int override = reward_video_override.load();
    // A negative override leaves the decision to the environment; once setRewardVideoAvailable has
    // stored 0 or 1, the environment no longer counts.
    return override < 0 ? environmentRewardVideo() : override == 1;
}

void DesktopHost::setRewardVideoAvailable(bool available) {
    reward_video_override.store(available ? 1 : 0);
}

std::string DesktopHost::leaderboardPath() const {
    return dataFolder_ + "leaderboard.json";
}
std::string DesktopHost::analyticsPath() const {
    return dataFolder_ + "analytics.jsonl";
}
std::string DesktopHost::sharedFolder() const {
    return dataFolder_ + "shared/";
}

void DesktopHost::setVideoPresenter(VideoPresenter presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = std::move(presenter);
}

// True means that the call was accepted, not that its work succeeded: dispatch returns nothing,
// and a share or analytics line that cannot be written shows only in the log. A refused call has
// no effect beyond its log line.
bool DesktopHost::callVoid(const HostMethod& method, const std::vector<HostArgument>& arguments) {
    if (!known(method) || !returns(method, 'V') || !argumentsMatch(method, arguments)) {
        engine::log("Host: no method %s %s for %s", method.name, method.signature,
                    describeCall(method, arguments).c_str());
        return false;
    }
    engine::log("Host: %s", describeCall(method, arguments).c_str());
    dispatch(method, arguments);
    return true;
}

std::optional<bool> DesktopHost::callBool(const HostMethod& method,
                                          const std::vector<HostArgument>& arguments) {
    if (!same(method, host_methods::has_reward_ads) || !arguments.empty()) {
        engine::log("Host: no method %s %s for %s", method.name, method.signature,
                    describeCall(method, arguments).c_str());
        // An empty result keeps "no such method" apart from the valid answer false.
        return std::nullopt;
    }
    const bool available = rewardVideoAvailable();
    engine::log("Host: %s -> %s", describeCall(method, arguments).c_str(),
                available ? "true" : "false");
    return available;
}

// Runs on the caller's thread with arguments already checked. The leaderboard branches take the
// mutex here, while the share, video and analytics helpers take it themselves and are therefore
// called without it.
void DesktopHost::dispatch(const HostMethod& method, const std::vector<HostArgument>& arguments) {
    namespace m = host_methods;
    if (same(method, m::show_reward_ads)) {
        showRewardVideo();
    } else if (same(method, m::login)) {
        engine::log("Host: signed in to the local leaderboard %s", leaderboardPath().c_str());
    } else if (same(method, m::submit_highscore)) {
        std::lock_guard lock(mutex_);
        // Created on first use by whichever leaderboard call comes first, then kept, so submitting
        // and showing work on the same object.
        if (!leaderboard_) {
            leaderboard_ = std::make_unique<Leaderboard>(leaderboardPath());
        }
        const int score = integer(arguments, 0);
        const int rank = leaderboard_->submit(score, std::time(nullptr));
        if (rank > 0) {
            engine::log("Host: highscore %d ranks %d in %s", score, rank,
                        leaderboardPath().c_str());
        } else {
            engine::log("Host: highscore %d did not make the board", score);
        }
    } else if (same(method, m::show_leaderboards)) {
        std::lock_guard lock(mutex_);
        if (!leaderboard_) {
            leaderboard_ = std::make_unique<Leaderboard>(leaderboardPath());
        }
        engine::log("Host: leaderboard %s, %zu scores", leaderboardPath().c_str(),
                    leaderboard_->entries().size());
        int rank = 1;
        for (const auto& entry : leaderboard_->entries()) {
            engine::log("Host:   %2d. %d (%s)", rank++, entry.score,
                        utcText(entry.time, "%Y-%m-%d %H:%M UTC").c_str());
        }
    } else if (same(method, m::facebook_share_score) || same(method, m::twitter_share_score)) {
        // Both networks share this branch, so the method is tested again to pick the name that
        // starts the file name and appears in the log.
        const std::string network = same(method, m::facebook_share_score) ? "facebook" : "twitter";
        share(network, "score",
              "I scored " + std::to_string(integer(arguments, 0)) +
                  " points in Tavelorn, running down the hillside ahead of the boulder!");
    } else if (same(method, m::facebook_share_game) || same(method, m::twitter_share_game)) {
        const std::string network = same(method, m::facebook_share_game) ? "facebook" : "twitter";
        share(network, "game", "Tavelorn: run down an endless hillside ahead of a huge boulder!");
    } else if (same(method, m::facebook_share_item) || same(method, m::twitter_share_item)) {
        shareItem(same(method, m::facebook_share_item) ? "facebook" : "twitter");
    } else if (same(method, m::show_notification)) {
        // An absolute time in seconds since the Unix epoch. The log shows the difference from now,
        // so a time 90 seconds ahead reads "in 90 s" and a past one is negative. Nothing is
        // actually scheduled.
        const int64_t at = std::get<int64_t>(arguments[0]);
        engine::log("Host: shop notification scheduled for %s (in %lld s)",
                    utcText(at, "%Y-%m-%d %H:%M:%S UTC").c_str(),
                    static_cast<long long>(at - std::time(nullptr)));
    } else if (same(method, m::track_screen_view) || same(method, m::track_custom_dimension) ||
               same(method, m::track_event)) {
        // The plain writer puts no line breaks between tokens and escapes those inside strings, so
        // a record stays on one line, as the line-based analytics file requires. Keys and values
        // must be written strictly in turn.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // Passes the length explicitly, so a value containing a zero byte is not cut short.
        const auto string = [&writer](const std::string& value) {
            writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        };
        writer.StartObject();
        writer.Key("version");
        writer.Int(analytics_version);
        writer.Key("time");
        writer.Int64(std::time(nullptr));
        writer.Key("kind");
        if (same(method, m::track_screen_view)) {
            writer.String("screen");
            writer.Key("name");
            string(text(arguments, 0));
        } else if (same(method, m::track_custom_dimension)) {
            writer.String("dimension");
            writer.Key("index");
            writer.Int(integer(arguments, 0));
            writer.Key("value");
            string(text(arguments, 1));
        } else {
            writer.String("event");
            writer.Key("category");
            string(text(arguments, 0));
            writer.Key("action");
            string(text(arguments, 1));
            writer.Key("label");
            string(text(arguments, 2));
            writer.Key("value");
            writer.Int(integer(arguments, 3));
        }
        writer.EndObject();
        appendAnalytics(std::string(buffer.GetString(), buffer.GetSize()));
    }
    // Banners, interstitials and rating have nothing to show on the desktop beyond the log line.
}

void DesktopHost::showRewardVideo() {
    if (!rewardVideoAvailable()) {
        // The run waits for an answer: without one it would stay paused for ever.
        engine::log("Host: no rewarded video available");
        engine::MainThreadQueue::instance().post([] { Platform::onVideoFailed(); });
        return;
    }
    VideoPresenter presenter;
    {
        // The presenter is copied under the lock and called after it is released, so a slow
        // presenter does not block the other calls, and one that calls setVideoPresenter does not
        // meet a held mutex.
        std::lock_guard lock(mutex_);
        presenter = presenter_;
    }
    // Shared by every copy of the callback, since the presenter may copy it. The first call swaps
    // false for true and goes on; a later one gets true back and returns, so one video gives one
    // answer. The callback does not capture the host, so it may be called after the host is gone.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto done = [answered](bool watched) {
        if (answered->exchange(true)) {
            return;
        }
        if (!watched) {
            engine::log("Host: rewarded video skipped");
            engine::MainThreadQueue::instance().post([] { Platform::onVideoFailed(); });
            return;
        }
        // A phone host calls back on the engine's thread; so does this one.
        engine::MainThreadQueue::instance().post([] {
            Java_com_copperleaf_tavelorn_platform_Platform_onRewardVideoCompleted(nullptr, nullptr);
        });
    };
    if (presenter) {
        presenter(done);
    } else {
        // With no presenter set, the video counts as watched at once, though the answer still
        // arrives through the queue.
        done(true);
    }
}

// The time has a resolution of one second, so the counter keeps two shares within the same second
// apart: their names end in consecutive numbers. The counter belongs to this object, and the time
// separates the files of different sessions.
std::string DesktopHost::nextShareName(const std::string& network, const std::string& subject,
                                       const std::string& extension) {
    std::lock_guard lock(mutex_);
    return network + "-" + subject + "-" + utcText(std::time(nullptr), "%Y%m%d-%H%M%S") + "-" +
           std::to_string(++shareCount_) + extension;
}

void DesktopHost::share(const std::string& network, const std::string& subject,
                        const std::string& text) {
    std::error_code error;
    // The error is not examined here: if the folder cannot be made, opening the file fails and the
    // test after the close reports it.
    std::filesystem::create_directories(sharedFolder(), error);
    const std::string path = sharedFolder() + nextShareName(network, subject, ".txt");
    std::ofstream out(path, std::ios::binary);
    out << text << '\n';
    // Closing flushes the buffer, so the test has to come afterwards to catch a write that fails
    // only at that point, such as on a full disk.
    out.close();
    if (!out) {
        engine::log("Host: could not write the %s share to %s", network.c_str(), path.c_str());
        return;
    }
    engine::log("Host: shared on %s: %s", network.c_str(), path.c_str());
}

void DesktopHost::shareItem(const std::string& network) {
    const std::string picture = dataFolder_ + "item.png";
    std::error_code error;
    // The overload with an error code does not throw for an unreadable path; it gives false, which
    // is treated like a missing picture.
    if (!std::filesystem::is_regular_file(picture, error)) {
        engine::log("Host: nothing to share on %s, %s is missing", network.c_str(),
                    picture.c_str());
        return;
    }
    std::filesystem::create_directories(sharedFolder(), error);
    const std::string path = sharedFolder() + nextShareName(network, "item", ".png");
    // Clears the error code on success, so a failure left over from creating the folder is not
    // mistaken for a failed copy.
    std::filesystem::copy_file(picture, path, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) {
        engine::log("Host: could not copy %s to %s: %s", picture.c_str(), path.c_str(),
                    error.message().c_str());
        return;
    }
    engine::log("Host: shared on %s: %s", network.c_str(), path.c_str());
}

void DesktopHost::appendAnalytics(const std::string& line) {
    // Held from opening to closing, so records written from different threads through this host
    // cannot mix within a line.
    std::lock_guard lock(mutex_);
    std::error_code error;
    std::filesystem::create_directories(dataFolder_, error);
    // Opened in append mode and closed again for each record, so earlier sessions' lines are kept
    // and a finished record does not linger in the stream's buffer if the game ends abruptly.
    std::ofstream out(analyticsPath(), std::ios::binary | std::ios::app);
    out << line << '\n';
    out.close();
    if (!out) {
        engine::log("Host: could not append to %s", analyticsPath().c_str());
    }
}

} // namespace tavelorn::platform
