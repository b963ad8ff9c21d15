#include "game/minigames/SchoolGroundGuard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/variables/GVar.h"
#include "game/minigames/MinigameSupport.h"

void SchoolGroundGuard::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("interval", interval);
    v.Field("startDelay", startDelay);
    v.Field("varName", varName);
    v.Field("exposedName", exposedName);
    v.Field("anim", anim);
    v.Field("onLoop", onLoop);
    v.Field("cutsceneRunning", cutsceneRunning);
    v.Field("isExposed", isExposed);
    v.Field("bustedCutscene", bustedCutscene);
}

void SchoolGroundGuard::Start()
{
    if (!anim)
        anim = GetObject().GetComponentInChildren<Engine::Animator>(true);
    guardVar = FindLocalVariable(varName, *this, "varName");
    exposedVar = FindLocalVariable(exposedName, *this, "exposedName");
    if (!bustedCutscene)
        Engine::Log::Warning("SchoolGroundGuard on \"" + GetObject().name + "\": no bustedCutscene; being seen does nothing");
    if (!guardVar || !exposedVar)
        SetEnabled(false);
}

void SchoolGroundGuard::Update()
{
    if (!onLoop)
        StartRoutine(Loop(), "Loop");
}

Engine::Routine SchoolGroundGuard::Loop()
{
    onLoop = true;
    co_await Engine::WaitSeconds{startDelay};
    if (Engine::Animator* a = anim.Get())
        a->SetBool("TalkingReady", true);
    co_await Engine::WaitSeconds{interval};
    while ((isExposed = exposedVar->BooleanValue()) && guardVar->BooleanValue()) {
        if (!cutsceneRunning) {
            cutsceneRunning = true;
            if (Vask::Cutscene* c = bustedCutscene.Get())
                c->Interact();
        }
        co_await Engine::WaitForNextFrame{};
    }
    if (Engine::Animator* a = anim.Get())
        a->SetBool("TalkingReady", false);
    onLoop = false;
}

void SchoolGroundGuard::Ready()
{
    if (guardVar)
        guardVar->SetValue(1);
}

void SchoolGroundGuard::UnReady()
{
    if (guardVar)
        guardVar->SetValue(0);
}
