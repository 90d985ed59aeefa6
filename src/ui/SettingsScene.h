/*
 * Declares a screen with three check boxes, three buttons and a list that can take the switches'
 * place. showCredits and hideCredits are the calls offered for changing between the two views, and
 * creditsShown is the state that areCreditsShown reports. The getters return the stored widget
 * pointers unchecked, so a caller gets null until the widget behind one has been made.
 */
#pragma once

#include <string>

#include "app/scenes/AbstractScene.h"

namespace engine {
// Forward declarations are enough here because the header only stores and returns pointers; code
// that calls through them has to include the widget headers itself.
class Scene;
class Sprite;
} // namespace engine

namespace engine::ui {
class Button;
class CheckBox;
class Layout;
class ListView;
} // namespace engine::ui

namespace tavelorn {

/// Switches for the in-run tutorial, the music and the effects, the rate button, and the
/// credits: a list that scrolls by itself over the switches' place.
class SettingsScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static SettingsScene* create();

    bool init() override;

    void showCredits();
    void hideCredits();
    bool areCreditsShown() const { return creditsShown; }

    engine::ui::Button* getBackButton() const { return backButton; }
    engine::ui::Button* getCreditsButton() const { return creditsButton; }
    engine::ui::Button* getRateButton() const { return rateButton; }
    engine::ui::CheckBox* getTutorialCheckBox() const { return tutorialCheckBox; }
    engine::ui::CheckBox* getMusicCheckBox() const { return musicCheckBox; }
    engine::ui::CheckBox* getSfxCheckBox() const { return sfxCheckBox; }
    engine::ui::ListView* getCreditsList() const { return creditsList; }

private:
    void initButtons();
    engine::ui::CheckBox* createCheckboxWithText(const std::string& normalImage,
                                                 const std::string& pressedImage,
                                                 const std::string& text);
    engine::ui::Layout* createListTitle(const std::string& text, float extraHeight);
    engine::ui::Layout* createListItem(const std::string& text);
    void setTogglesVisible(bool visible);

    // Plain pointers without ownership: the class declares no destructor that would delete them,
    // so their lifetime has to come from elsewhere.
    engine::Sprite* box = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::ui::Button* creditsButton = nullptr;
    engine::ui::Button* rateButton = nullptr;
    engine::ui::CheckBox* tutorialCheckBox = nullptr;
    engine::ui::CheckBox* musicCheckBox = nullptr;
    engine::ui::CheckBox* sfxCheckBox = nullptr;
    engine::ui::ListView* creditsList = nullptr;
    bool creditsShown = false;
};

} // namespace tavelorn
