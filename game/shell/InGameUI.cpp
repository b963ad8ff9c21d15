#include "game/shell/InGameUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

InGameUI* InGameUI::instance = nullptr;

void InGameUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("saveAnim", saveAnim);
    v.Field("earphoneAnim", earphoneAnim);
    v.Field("delayToChange", delayToChange);
}

void InGameUI::Awake()
{
    if (instance && instance != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    instance = this;
    Engine::Object* root = &GetObject();
    while (root->Parent())
        root = root->Parent();
    GetWorld().DontDestroyOnLoad(root);
}

void InGameUI::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void InGameUI::SaveIcon()
{
    ++saveIconShows;
    StartRoutine(Countdown(saveAnim, 1.0f), "SaveCountdown");
}

void InGameUI::EarphoneIcon() { StartRoutine(Countdown(earphoneAnim, 3.0f), "EarphoneCountdown"); }

Engine::Routine InGameUI::Countdown(Engine::Ref<Engine::Animator> anim, float seconds)
{
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Active", true);
    co_await Engine::WaitSeconds{seconds};
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Active", false);
}
