#pragma once
// The heads-up display: the settings button that turns into a skip button during long cutscenes, the hotspot
// finder held down, the speed buttons, and the autosave and earphone indicators.
#include "engine/core/Component.h"

#include <memory>

namespace Engine {
class Animator;
class Sprite;
namespace UI {
class Button;
}
} // namespace Engine

class InGameUI : public Engine::Component {
    ENGINE_TYPE(InGameUI)
public:
    static InGameUI* instance;

    Engine::Ref<Engine::UI::Button> finderButton;
    Engine::Ref<Engine::UI::Button> settingsButton;
    /// Pictures of the settings button as a skip button and as a settings button.
    std::shared_ptr<Engine::Sprite> skipButtonSprite;
    std::shared_ptr<Engine::Sprite> settingButtonSprite;
    /// Indicators with the flag "Active".
    Engine::Ref<Engine::Animator> saveAnim;
    Engine::Ref<Engine::Animator> earphoneAnim;
    float delayToChange = 1.5f;
    bool skipButtonRunning = false;
    /// The settings button skips the running cutscene.
    bool skipButtonReady = false;
    /// Times the save icon has been shown (tests read it).
    int saveIconShows = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Skips the cutscene when the skip button is ready; outside cutscenes opens the settings.
    void PressSkipButton();
    /// Shows the save icon for one second.
    void SaveIcon();
    /// Shows the earphone icon for three seconds.
    void EarphoneIcon();
    void FinderButtonDown();
    void FinderButtonUp();
    /// Time runs four times faster / at normal speed.
    void SpeedUP();
    void SpeedDown();
    /// After `duration` seconds of an unbroken cutscene the settings button becomes a skip button.
    void SkipCountdown(float duration);
    void SaveCountdown();
    void EarphoneCountdown();

    ENGINE_METHODS(Engine::Component, Engine::Method("PressSkipButton", &InGameUI::PressSkipButton),
                   Engine::Method("SaveIcon", &InGameUI::SaveIcon), Engine::Method("EarphoneIcon", &InGameUI::EarphoneIcon),
                   Engine::Method("FinderButtonDown", &InGameUI::FinderButtonDown), Engine::Method("FinderButtonUp", &InGameUI::FinderButtonUp),
                   Engine::Method("SpeedUP", &InGameUI::SpeedUP), Engine::Method("SpeedDown", &InGameUI::SpeedDown),
                   Engine::Method("SkipCountdown", &InGameUI::SkipCountdown), Engine::Method("SaveCountdown", &InGameUI::SaveCountdown),
                   Engine::Method("EarphoneCountdown", &InGameUI::EarphoneCountdown))

private:
    Engine::Routine Countdown(Engine::Ref<Engine::Animator> anim, float seconds);
    Engine::Routine SkipCountdownRoutine(float duration);
    void ShowSettingsSprite(const std::shared_ptr<Engine::Sprite>& sprite);
};
