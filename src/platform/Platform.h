#pragma once

#include <memory>
#include <string>

namespace tavelorn {

namespace platform {
class Host;
} // namespace platform

/// The game's way to the host application's services: ads, rewarded videos, leaderboards,
/// sharing, notifications, rating and analytics tracking. Each function makes one call of the
/// host class's static method of the same purpose (platform/HostMethods.h has the names and
/// signatures). A call the host cannot take is dropped; nothing but hasRewardAds answers.
///
/// Threads: safe from any thread; the host is replaced only at start-up or in tests.
class Platform {
public:
    static void showAds();
    static void hideAds();
    static void showInterstitalAds();
    /// Completion comes back through onVideoCompleted, as a RewardAdEvent.
    static void showRewardAds();
    /// Whether a rewarded video can be shown now; false when the host cannot say.
    static bool hasRewardAds();
    static void login();
    static void showLeaderboards();
    static void submitHighscore(int score);
    static void facebookShareScore(int score);
    static void twitterShareScore(int score);
    static void facebookShareGame();
    static void twitterShareGame();
    /// The inventory writes the picture to share as "item.png" in the writable folder first.
    static void facebookShareItem();
    static void twitterShareItem();
    /// A notice that the shop has new stock, at `time` (device clock, Unix seconds).
    static void shopNotification(long time);
    static void rateGame();
    static void trackScreenView(const std::string& name);
    static void trackCustomDimension(int index, const std::string& value);
    static void trackEvent(const std::string& category, const std::string& action,
                           const std::string& label, int value);

    /// A rewarded video was watched to the end: posts RewardAdEvent with success true on
    /// "game_event". Main thread only.
    static void onVideoCompleted();
    /// A rewarded video was skipped or could not be shown: posts RewardAdEvent with success
    /// false, so that the run goes on to its end instead of waiting. Main thread only.
    static void onVideoFailed();

    /// No screen recorder on this platform: false, false, and the others do nothing.
    static bool isScreenRecordingAvailable() { return false; }
    static bool hasRecordedVideo() { return false; }
    static void startScreenRecording() {}
    static void stopScreenRecording() {}
    static void showRecordedVideo() {}

    /// The host the calls go to. Until set, a DesktopHost on the engine's writable folder,
    /// created on first use.
    static std::shared_ptr<platform::Host> host();
    /// Replaces the host (start-up of a phone build, tests); null restores the default.
    static void setHost(std::shared_ptr<platform::Host> host);
};

} // namespace tavelorn

/// The native callback the host calls, on the engine's thread, when a rewarded video was watched
/// to the end. The parameters are JNI's environment and class, unused.
extern "C" void Java_com_copperleaf_tavelorn_platform_Platform_onRewardVideoCompleted(void* env,
                                                                                      void* clazz);
