/*
 * Runs the title screen, where the first click replays the animation and silences the music and
 * the second opens the intro menu, and picks that menu's logo by language. TitleUI's counter holds
 * the click stage, and enabling the screen again resets it.
 */
#include "game/shell/TitleScreens.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/languages/LocalisationTables.h"
#include "game/shell/MenuLinks.h"
#include "game/shell/ShellAudio.h"

void TitleUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("counter", counter);
    v.Field("anim", anim);
    v.Field("text", text);
}

void TitleUI::Start()
{
    started = true;
    StartRoutine(BlinkLater(), "Blink");
}

void TitleUI::OnEnable()
{
    // On an enable before Start, Start itself begins the blink routine; going on here would start
    // it twice.
    if (!started)
        return;
    counter = 0;
    if (Engine::Animator* a = text.Get())
        a->SetBool("Blink", false);
    // A wait left from an earlier showing would otherwise set "Blink" too early.
    StopRoutine("Blink");
    StartRoutine(BlinkLater(), "Blink");
}

Engine::Routine TitleUI::BlinkLater()
{
    co_await Engine::WaitSeconds{4.8f};
    if (Engine::Animator* a = text.Get())
        a->SetBool("Blink", true);
}

void TitleUI::ButtonClick()
{
    if (counter == 0) {
        if (Engine::Animator* a = anim.Get())
            a->Play(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0.0f);
        if (Engine::AudioSource* music = DefaultSoundSource())
            music->Stop();
        if (Engine::Animator* a = text.Get())
            a->SetBool("Blink", true);
        // At 2, further clicks do nothing until OnEnable.
        ++counter;
    } else if (counter == 1) {
        TurnOnMenu("IntroMenuUI");
        TurnOffMenu("TitleUI");
        if (Engine::Animator* a = text.Get())
            a->SetBool("Blink", false);
        ++counter;
    }
}

void IntroMenuUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("logoImage", logoImage);
    Engine::SpriteField(v, "logoKorean", logoKorean);
    Engine::SpriteField(v, "logoEng", logoEng);
    v.Field("panel", panel);
}

void IntroMenuUI::Update()
{
    // Checked every frame, so a language switch shows at once; anything but KO gets logoEng.
    if (Engine::UI::Image* image = logoImage.Get())
        image->sprite = Vask::LocalisationTables::CurrentLanguageValue() == Vask::LocalisationLanguage::KO ? logoKorean : logoEng;
}
