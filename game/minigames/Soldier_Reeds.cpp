#include "game/minigames/Soldier_Reeds.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/variables/GVar.h"
#include "game/minigames/MinigameSupport.h"

void Soldier_Reeds::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("searchVarString", searchVarString);
    v.Field("awakeVarString", awakeVarString);
    v.Field("anim", anim);
    v.Field("num", num);
    v.Field("duration", duration);
    v.Field("awoken", awoken);
}

void Soldier_Reeds::Start()
{
    if (!anim)
        anim = GetObject().GetComponentInChildren<Engine::Animator>(true);
    searchVar = FindLocalVariable(searchVarString, *this, "searchVarString");
    awakeVar = FindLocalVariable(awakeVarString, *this, "awakeVarString");
    if (!searchVar || !awakeVar)
        SetEnabled(false);
}

void Soldier_Reeds::Update()
{
    if (awoken || awakeVar->IntegerValue() != num)
        return;
    awoken = true;
    StartRoutine(Search(), "Search");
}

Engine::Routine Soldier_Reeds::Search()
{
    searching = true;
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Searching", true);
    searchVar->SetValue(1);
    co_await Engine::WaitSeconds{duration};
    searching = false;
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Searching", false);
    // Another soldier may still be searching with the same variable; the last one to stop clears it.
    for (Soldier_Reeds* other : GetWorld().FindObjectsOfType<Soldier_Reeds>())
        if (other != this && other->searching && other->searchVar == searchVar)
            co_return;
    searchVar->SetValue(0);
}
