/*
 * Turns the game's static calls into host calls: each function pairs a constant from HostMethods.h
 * with its arguments and hands them to the current host. The answer about a rewarded video takes
 * the other direction, through onVideoCompleted or onVideoFailed, which post it as a game event.
 * The shared state is the host pointer, reached only through host() and setHost().
 */
#include "platform/Platform.h"

#include <mutex>

#include "app/events/GameEventBus.h"
#include "app/events/RewardAdEvent.h"
#include "engine/base/storage/FileUtils.h"
#include "platform/DesktopHost.h"
#include "platform/HostMethods.h"

namespace tavelorn {

namespace {

// Guards the pointer below, not the calls made on the host.
std::mutex host_mutex;
std::shared_ptr<platform::Host> current_host;

// The local shared_ptr keeps the host alive for the whole call even if setHost replaces it
// meanwhile. host() has released the mutex by then, so a host may call back into Platform without
// deadlock.
void call(const platform::HostMethod& method,
          const std::vector<platform::HostArgument>& arguments = {}) {
    if (const auto host = Platform::host()) {
        host->callVoid(method, arguments);
    }
}

} // namespace

// Creation happens under the lock, so two threads arriving first share one host. The DesktopHost
// constructor therefore must not call host() itself, as the mutex is not recursive.
std::shared_ptr<platform::Host> Platform::host() {
    std::lock_guard lock(host_mutex);
    if (!current_host) {
        current_host = std::make_shared<platform::DesktopHost>(
            engine::FileUtils::getInstance().getWritablePath());
    }
    return current_host;
}

void Platform::setHost(std::shared_ptr<platform::Host> host) {
    std::lock_guard lock(host_mutex);
    // If this drops the last reference, the old host is destroyed with the mutex held, so its
    // destructor must not call back into Platform.
    current_host = std::move(host);
}

void Platform::showAds() {
    call(platform::host_methods::show_ads);
}
void Platform::hideAds() {
    call(platform::host_methods::hide_ads);
}
void Platform::showInterstitalAds() {
    call(platform::host_methods::show_interstitial);
}
void Platform::showRewardAds() {
    call(platform::host_methods::show_reward_ads);
}

bool Platform::hasRewardAds() {
    const auto host = Platform::host();
    // An empty answer, meaning the host has no such method, counts as no video.
    return host && host->callBool(platform::host_methods::has_reward_ads, {}).value_or(false);
}

void Platform::login() {
    call(platform::host_methods::login);
}
void Platform::showLeaderboards() {
    call(platform::host_methods::show_leaderboards);
}

void Platform::submitHighscore(int score) {
    call(platform::host_methods::submit_highscore, {int32_t{score}});
}

void Platform::facebookShareScore(int score) {
    call(platform::host_methods::facebook_share_score, {int32_t{score}});
}

void Platform::twitterShareScore(int score) {
    call(platform::host_methods::twitter_share_score, {int32_t{score}});
}

void Platform::facebookShareGame() {
    call(platform::host_methods::facebook_share_game);
}
void Platform::twitterShareGame() {
    call(platform::host_methods::twitter_share_game);
}
void Platform::facebookShareItem() {
    call(platform::host_methods::facebook_share_item);
}
void Platform::twitterShareItem() {
    call(platform::host_methods::twitter_share_item);
}

void Platform::shopNotification(long time) {
    // The width of long differs between platforms; the explicit int64_t selects the variant
    // alternative that the (J) signature needs.
    call(platform::host_methods::show_notification, {int64_t{time}});
}

void Platform::rateGame() {
    call(platform::host_methods::rate_game);
}

void Platform::trackScreenView(const std::string& name) {
    call(platform::host_methods::track_screen_view, {name});
}

void Platform::trackCustomDimension(int index, const std::string& value) {
    call(platform::host_methods::track_custom_dimension, {int32_t{index}, value});
}

void Platform::trackEvent(const std::string& category, const std::string& action,
                          const std::string& label, int value) {
    call(platform::host_methods::track_event, {category, action, label, int32_t{value}});
}

void Platform::onVideoCompleted() {
    events::postGameEvent(events::RewardAdEvent(true));
}

void Platform::onVideoFailed() {
    events::postGameEvent(events::RewardAdEvent(false));
}

} // namespace tavelorn

// JNI finds this function by its exported name, built from package, class and method, so neither
// the name nor the C linkage can change without the Java side.
extern "C" void Java_com_copperleaf_tavelorn_platform_Platform_onRewardVideoCompleted(void*,
                                                                                      void*) {
    tavelorn::Platform::onVideoCompleted();
}
