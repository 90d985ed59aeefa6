#pragma once

#include "app/scenes/AbstractScene.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

namespace engine::ui {
class Button;
class CheckBox;
class Text;
} // namespace engine::ui

namespace tavelorn {

/// The hub between runs: the logo and title, play and store, and a row of small buttons for
/// sharing, the leaderboard, the sound switch and the settings. The back key quits.
class MainMenuScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static MainMenuScene* create();

    bool init() override;

    engine::ui::Button* getPlayButton() const { return playButton; }
    engine::ui::Button* getStoreButton() const { return storeButton; }
    engine::ui::Button* getFacebookButton() const { return facebookButton; }
    engine::ui::Button* getTwitterButton() const { return twitterButton; }
    engine::ui::Button* getLeaderboardButton() const { return leaderboardButton; }
    engine::ui::Button* getSettingsButton() const { return settingsButton; }
    engine::ui::CheckBox* getSoundCheckBox() const { return soundCheckBox; }

private:
    void initLabels();
    void initButtons();
    void initLayoutButtons();
    void initBackKey();

    engine::Sprite* logo = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Button* playButton = nullptr;
    engine::ui::Button* storeButton = nullptr;
    engine::ui::Button* facebookButton = nullptr;
    engine::ui::Button* twitterButton = nullptr;
    engine::ui::Button* leaderboardButton = nullptr;
    engine::ui::Button* settingsButton = nullptr;
    engine::ui::CheckBox* soundCheckBox = nullptr;
};

} // namespace tavelorn
