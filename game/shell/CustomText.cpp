#include "game/shell/CustomText.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

void CustomText::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("textString", textString);
    v.Field("text", text);
    v.Field("duration", duration);
    v.Field("anim", anim);
    v.Field("leaveSeconds", leaveSeconds);
}

void CustomText::Start()
{
    if (!text)
        text = GetObject().GetComponentInChildren<Engine::UI::Text>(true);
    if (Engine::UI::Text* t = text.Get())
        t->text = textString;
    // With an animator, its states start the countdown (TextStateMachine).
    if (!anim)
        IdleCountdown();
}

void CustomText::IdleCountdown()
{
    Engine::Log::Info("Idle");
    StartRoutine(Idle(), "Idle");
}

Engine::Routine CustomText::Idle()
{
    co_await Engine::WaitSeconds{duration > 0 ? duration : 0.0f};
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Destroy", true);
    else
        DestroyText();
}

void CustomText::DestroyText()
{
    Engine::Log::Info("Destroy");
    StartRoutine(Leave(), "Leave");
}

Engine::Routine CustomText::Leave()
{
    co_await Engine::WaitSeconds{leaveSeconds};
    GetWorld().Destroy(&GetObject());
}

void TextStateMachine::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int)
{
    CustomText* text = animator.GetObject().GetComponentInParent<CustomText>();
    if (!text)
        return;
    if (animator.GetBool("Destroy"))
        text->DestroyText();
    else
        text->IdleCountdown();
}
