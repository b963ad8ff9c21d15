#pragma once
// The screens reached from the HUD's settings button: the settings themselves, the scrolling credits and
// the store-rating request.
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class AudioSource;
namespace UI {
class Button;
class Image;
class Slider;
class Text;
} // namespace UI
} // namespace Engine

class InGameSettingsUI : public Engine::Component {
    ENGINE_TYPE(InGameSettingsUI)
public:
    /// Volume sliders; each object carries the Sound its test plays.
    Engine::Ref<Engine::UI::Slider> bgmSlider;
    Engine::Ref<Engine::UI::Slider> sfxSlider;
    Engine::Ref<Engine::AudioSource> audioSource;
    std::string instaURL = "https://www.instagram.com/storyloom.game";
    Engine::Ref<Engine::UI::Button> instaButton;
    Engine::Ref<Engine::UI::Button> creditButton;
    Engine::Ref<Engine::UI::Image> panelImage;
    Engine::Ref<Engine::UI::Button> bannerButton;
    std::string introSceneName = "Intro";
    /// Store pages of the other title that the banner advertises.
    std::string bannerAndroidURL = "https://play.google.com/store/apps/details?id=game.storyloom.second";
    std::string bannerIOSURL = "https://apps.apple.com/app/id0000000002";

    void Start() override;
    /// Lets go of a volume slider: its test sound plays.
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Switches between English (framework language 0) and Korean (1); other languages are left alone.
    void ChangeLanguage();
    void TestBGM();
    void TestSFX();
    void Close();
    void PressInstaButton();
    void OpenCredit();
    void PressBannerButton();
    /// The hidden debug button: the HUD's debug console (kept switched off in play) comes on.
    void ShowConsole();

    ENGINE_METHODS(Engine::Component, Engine::Method("ChangeLanguage", &InGameSettingsUI::ChangeLanguage),
                   Engine::Method("TestBGM", &InGameSettingsUI::TestBGM), Engine::Method("TestSFX", &InGameSettingsUI::TestSFX),
                   Engine::Method("Close", &InGameSettingsUI::Close), Engine::Method("PressInstaButton", &InGameSettingsUI::PressInstaButton),
                   Engine::Method("OpenCredit", &InGameSettingsUI::OpenCredit),
                   Engine::Method("PressBannerButton", &InGameSettingsUI::PressBannerButton),
                   Engine::Method("ShowConsole", &InGameSettingsUI::ShowConsole))

private:
    int bannerListener = 0;
    bool bgmHeld = false;
    bool sfxHeld = false;
};

enum class CreditStatus { Normal = 0, Fast = 1 };

/// Credits that scroll up from below the screen, faster while the fast button is held.
class CreditUI : public Engine::Component {
    ENGINE_TYPE(CreditUI)
public:
    CreditStatus status = CreditStatus::Normal;
    Engine::Ref<Engine::UI::Text> creditText;
    /// Pixels per frame.
    float scrollSpeed = 1.0f;
    float fastSpeed = 1.5f;
    /// Start height of the text, pixels.
    float originYPos = -500.0f;
    std::string creditString;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    void SetNormal();
    void SetFast();
    /// Moves the text up by `speed` pixels.
    void ShowCredit(float speed);
    /// Back to the start, showing creditString.
    void Reset();

    ENGINE_METHODS(Engine::Component, Engine::Method("SetNormal", &CreditUI::SetNormal), Engine::Method("SetFast", &CreditUI::SetFast),
                   Engine::Method("Reset", &CreditUI::Reset))
};

class RateusUI : public Engine::Component {
    ENGINE_TYPE(RateusUI)
public:
    std::string androidURL = "https://play.google.com/store/apps/details?id=game.storyloom";
    std::string iOSURL = "https://apps.apple.com/app/id0000000001";

    void VisitFields(Engine::FieldVisitor& v) override;
    /// Opens the store page of the platform.
    void PressRateButton();
    ENGINE_METHODS(Engine::Component, Engine::Method("PressRateButton", &RateusUI::PressRateButton))
};
