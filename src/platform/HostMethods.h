/*
 * Holds the constants that tie the game's calls to the host: Platform passes one of them with its
 * arguments, and the signature decides which argument kinds fit. They are inline constexpr, so
 * including this header in several source files still gives one definition of each.
 */
#pragma once

#include "platform/HostMethod.h"

// Every static method of the host class the game calls, with the exact Java name and signature,
// so that a phone host binds them unchanged. Some names are misspelt on the host side
// ("showInterstital", "sumbitHighscore"); they must stay that way.

namespace tavelorn::platform::host_methods {

// Dotted form, while JNI's FindClass takes slashes. The exported callback in Platform.cpp spells
// the same package and class with underscores, so the two have to change together.
inline constexpr const char* host_class = "com.copperleaf.tavelorn.platform.Platform";

inline constexpr HostMethod show_ads{"showAds", "()V"};
inline constexpr HostMethod hide_ads{"hideAds", "()V"};
inline constexpr HostMethod show_interstitial{"showInterstital", "()V"};
inline constexpr HostMethod show_reward_ads{"showRewardAds", "()V"};
// The only entry that returns a boolean (Z), hence the only one Platform sends through callBool.
inline constexpr HostMethod has_reward_ads{"hasRewardAds", "()Z"};
inline constexpr HostMethod login{"login", "()V"};
inline constexpr HostMethod show_leaderboards{"showLeaderboards", "()V"};
inline constexpr HostMethod submit_highscore{"sumbitHighscore", "(I)V"};
inline constexpr HostMethod facebook_share_score{"facebookShareScore", "(I)V"};
inline constexpr HostMethod twitter_share_score{"twitterShareScore", "(I)V"};
inline constexpr HostMethod facebook_share_game{"facebookShareGame", "()V"};
inline constexpr HostMethod twitter_share_game{"twitterShareGame", "()V"};
inline constexpr HostMethod facebook_share_item{"facebookShareItem", "()V"};
inline constexpr HostMethod twitter_share_item{"twitterShareItem", "()V"};
// J is a 64-bit long: the argument has to be an int64_t, as argumentsMatch refuses an int32_t
// here.
inline constexpr HostMethod show_notification{"showNotification", "(J)V"};
inline constexpr HostMethod rate_game{"rateGame", "()V"};
inline constexpr HostMethod track_screen_view{"trackScreenView", "(Ljava/lang/String;)V"};
inline constexpr HostMethod track_custom_dimension{"trackCustomDimension",
                                                   "(ILjava/lang/String;)V"};
inline constexpr HostMethod track_event{
    "trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"};

// Kept by hand: a constant added above is not in this list until it is entered here too.
inline constexpr HostMethod all[] = {
    show_ads,
    hide_ads,
    show_interstitial,
    show_reward_ads,
    has_reward_ads,
    login,
    show_leaderboards,
    submit_highscore,
    facebook_share_score,
    twitter_share_score,
    facebook_share_game,
    twitter_share_game,
    facebook_share_item,
    twitter_share_item,
    show_notification,
    rate_game,
    track_screen_view,
    track_custom_dimension,
    track_event,
};

} // namespace tavelorn::platform::host_methods
