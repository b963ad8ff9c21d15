/*
 * Handles the settings, credits and store-rating screens. InGameSettingsUI polls its two volume
 * sliders in Update to catch the frame of release, while its other actions are short methods
 * registered by name in the header. CreditUI moves its text a fixed step per Update, and Reset
 * puts it back to the start height. Web pages open through Application::OpenURL, with the store
 * address picked by platform.
 */
#include "game/shell/SettingsScreens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/audio/Sound.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/save/Options.h"
#include "game/shell/ConsoleDebug.h"
#include "game/shell/MenuLinks.h"

namespace {

// Any platform other than the iPhone, desktop included, gets the Android address from the callers.
bool OnIPhone() { return Engine::Application::Platform() == Engine::RuntimePlatform::IPhone; }

void PlaySliderSound(const Engine::Ref<Engine::UI::Slider>& slider)
{
    // The Sound is looked up on the slider's own object; a null slider or a slider without a Sound
    // plays nothing.
    if (Engine::UI::Slider* s = slider.Get())
        if (Vask::Sound* sound = s->GetObject().GetComponent<Vask::Sound>())
            sound->Play();
}

} // namespace

void InGameSettingsUI::VisitFields(Engine::FieldVisitor& v)
{
    // The held flags and the listener id are runtime state, so they are not visited.
    v.Field("bgmSlider", bgmSlider);
    v.Field("sfxSlider", sfxSlider);
    v.Field("audioSource", audioSource);
    v.Field("instaURL", instaURL);
    v.Field("instaButton", instaButton);
    v.Field("creditButton", creditButton);
    v.Field("panelImage", panelImage);
    v.Field("bannerButton", bannerButton);
    v.Field("introSceneName", introSceneName);
    v.Field("bannerAndroidURL", bannerAndroidURL);
    v.Field("bannerIOSURL", bannerIOSURL);
}

void InGameSettingsUI::Start()
{
    // The lambda holds a Ref, not a raw this, and checks it on each click, so a click does nothing
    // once the Ref no longer resolves.
    if (Engine::UI::Button* b = bannerButton.Get())
        bannerListener = b->onClick.AddListener([self = Engine::Ref<InGameSettingsUI>(this)] {
            if (InGameSettingsUI* ui = self.Get())
                ui->PressBannerButton();
        });
}

void InGameSettingsUI::Update()
{
    // An unset slider reads as not pressed.
    const bool bgm = bgmSlider && bgmSlider->IsPressed();
    const bool sfx = sfxSlider && sfxSlider->IsPressed();
    // Held last frame and not pressed now means released: pressed, pressed, free gives one test,
    // on the third frame.
    if (bgmHeld && !bgm)
        TestBGM();
    if (sfxHeld && !sfx)
        TestSFX();
    // Stored after both comparisons; storing earlier would make the two states equal and no
    // release would be seen.
    bgmHeld = bgm;
    sfxHeld = sfx;
}

void InGameSettingsUI::ChangeLanguage()
{
    const int language = Vask::Options::GetLanguage();
    // The saved option and the localisation tables change together: 0 becomes 1 with "KO", and 1
    // becomes 0 with "EN".
    if (language == 0) {
        Vask::Options::SetLanguage(1);
        Vask::LocalisationTables::SetLanguage("KO");
    } else if (language == 1) {
        Vask::Options::SetLanguage(0);
        Vask::LocalisationTables::SetLanguage("EN");
    }
}

void InGameSettingsUI::TestBGM()
{
    PlaySliderSound(bgmSlider);
    Engine::Log::Info("BGMTEST");
}

void InGameSettingsUI::TestSFX()
{
    PlaySliderSound(sfxSlider);
    Engine::Log::Info("SFXTEST");
}

void InGameSettingsUI::Close() { TurnOffMenu("InGameSettingsUI"); }

void InGameSettingsUI::OpenCredit() { TurnOnMenu("CreditUI"); }

void InGameSettingsUI::PressInstaButton() { Engine::Application::OpenURL(instaURL); }

void InGameSettingsUI::ShowConsole()
{
    for (ConsoleDebug* console : GetWorld().FindObjectsOfType<ConsoleDebug>(true))
        console->GetObject().SetActive(true);
}

void InGameSettingsUI::PressBannerButton() { Engine::Application::OpenURL(OnIPhone() ? bannerIOSURL : bannerAndroidURL); }

void CreditUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("status", status);
    v.Field("creditText", creditText);
    v.Field("scrollSpeed", scrollSpeed);
    v.Field("fastSpeed", fastSpeed);
    v.Field("originYPos", originYPos);
    v.Field("creditString", creditString);
}

void CreditUI::Start() { Reset(); }

void CreditUI::OnEnable() { Reset(); }

void CreditUI::Reset()
{
    Engine::UI::Text* text = creditText.Get();
    if (!text)
        return;
    // Start and OnEnable both come here, so reopened credits begin again at originYPos.
    text->text = creditString;
    if (auto* rect = text->GetObject().GetComponent<Engine::UI::RectTransform>())
        rect->anchoredPosition.y = originYPos;
}

void CreditUI::Update() { ShowCredit(status == CreditStatus::Fast ? fastSpeed : scrollSpeed); }

void CreditUI::ShowCredit(float speed)
{
    // The step is not scaled by frame time: at the default speeds, climbing from -500 to 0 takes
    // 500 updates, or 334 when fast. Nothing here stops the text at the end.
    if (Engine::UI::Text* text = creditText.Get())
        if (auto* rect = text->GetObject().GetComponent<Engine::UI::RectTransform>())
            rect->anchoredPosition.y += speed;
}

void CreditUI::SetNormal()
{
    status = CreditStatus::Normal;
    Engine::Log::Info("Normal");
}

void CreditUI::SetFast()
{
    status = CreditStatus::Fast;
    Engine::Log::Info("Fast");
}

void RateusUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("androidURL", androidURL);
    v.Field("iOSURL", iOSURL);
}

void RateusUI::PressRateButton() { Engine::Application::OpenURL(OnIPhone() ? iOSURL : androidURL); }
