/*
 * Holds back the legal notice's button until a timer has run: Start hooks the click and starts the
 * wait together, and a press counts only once WaitForDelay has set `waited`.
 */
#include "game/shell/DisclaimerUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

void DisclaimerUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("disclaimerButton", disclaimerButton);
    v.Field("anim", anim);
    v.Field("delay", delay);
    v.Field("waited", waited);
}

void DisclaimerUI::Start()
{
    if (Engine::UI::Button* b = disclaimerButton.Get()) {
        Engine::Ref<DisclaimerUI> self(this);
        // The callback captures a Ref and checks it at every click, so it never relies on a bare
        // `this`.
        listener = b->onClick.AddListener([self] {
            if (DisclaimerUI* d = self.Get())
                d->PressDisclaimerButton();
        });
    }
    StartRoutine(WaitForDelay(), "WaitForDelay");
}

Engine::Routine DisclaimerUI::WaitForDelay()
{
    co_await Engine::WaitSeconds{delay};
    waited = true;
}

void DisclaimerUI::PressDisclaimerButton()
{
    if (!waited || pressed)
        return;
    pressed = true;
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Skip", true);
    GetWorld().LoadSceneAsync("Loading");
}
