#pragma once

#include "engine/base/scene/Application.h"

namespace tavelorn {

/// The game's side of the platform callbacks: the view and design resolution at launch, and
/// what happens when the game goes to the background and comes back.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    ContextAttributes getContextAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// 1200 x 900 for frames narrower than 3:2, 1280 x 720 otherwise.
    static void chooseDesignResolution(float frameWidth, float frameHeight, float& designWidth,
                                       float& designHeight);

private:
    void scheduleAudioClock();
};

} // namespace tavelorn
