#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Host.h"
#include "platform/Leaderboard.h"

namespace tavelorn::platform {

/// The host of the desktop game. It answers the host methods itself, as far as a desktop can,
/// and logs every call:
///
/// - banner and interstitial ads, sign-in and rating are logged only;
/// - a rewarded video is available unless the setting says otherwise (rewardVideoAvailable); it
///   is shown by the presenter (an overlay of the interface; by default it completes at once) and
///   a video watched to the end completes, on the main thread, through the same native callback
///   a phone host calls; one skipped, or asked for while none is available, posts a
///   RewardAdEvent without success on the main thread (Platform::onVideoFailed), so that the
///   run never waits for an answer that does not come;
/// - highscores go to a local leaderboard file, "leaderboard.json" in the data folder;
/// - a share writes what is shared (the text, or the item picture "item.png" of the data folder)
///   into "shared/" of the data folder and logs the file;
/// - a shop notification is logged with its time;
/// - analytics reports are appended as JSON lines to "analytics.jsonl" in the data folder.
///
/// Threads: safe from any thread.
class DesktopHost : public Host {
public:
    /// Shows a rewarded video and calls `done` once, with true when it was watched to the end.
    using VideoPresenter = std::function<void(std::function<void(bool watched)> done)>;

    /// Files go under `dataFolder` (created when needed).
    explicit DesktopHost(std::string dataFolder);

    bool callVoid(const HostMethod& method, const std::vector<HostArgument>& arguments) override;
    std::optional<bool> callBool(const HostMethod& method,
                                 const std::vector<HostArgument>& arguments) override;

    /// Replaces how a rewarded video is shown; an empty presenter restores the immediate one.
    void setVideoPresenter(VideoPresenter presenter);

    std::string leaderboardPath() const;
    std::string analyticsPath() const;
    std::string sharedFolder() const;

    /// The reward video setting: setRewardVideoAvailable's value, else $TAVELORN_REWARD_ADS
    /// ("0", "false", "off" or "no" make the video unavailable), else available.
    static bool rewardVideoAvailable();
    static void setRewardVideoAvailable(bool available);

private:
    void dispatch(const HostMethod& method, const std::vector<HostArgument>& arguments);
    void showRewardVideo();
    void share(const std::string& network, const std::string& subject, const std::string& text);
    void shareItem(const std::string& network);
    void appendAnalytics(const std::string& line);
    std::string nextShareName(const std::string& network, const std::string& subject,
                              const std::string& extension);

    std::string dataFolder_;
    mutable std::mutex mutex_;
    std::unique_ptr<Leaderboard> leaderboard_;
    VideoPresenter presenter_;
    unsigned shareCount_ = 0;
};

} // namespace tavelorn::platform
