#include "game/minigames/SchoolOffice.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/variables/GVar.h"
#include "game/minigames/MinigameSupport.h"

void SchoolOffice::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("hiddenVar", hiddenVar);
    v.Field("officerDirectionVar", officerDirectionVar);
    v.Field("officerPosVar", officerPosVar);
    v.Field("hermanPosVar", hermanPosVar);
    v.Field("officerDownVar", officerDownVar);
    v.Field("bustedCutscene", bustedCutscene);
    v.Field("running", running);
}

void SchoolOffice::Start()
{
    hidden = FindLocalVariable(hiddenVar, *this, "hiddenVar");
    officerDirection = FindLocalVariable(officerDirectionVar, *this, "officerDirectionVar");
    officerPos = FindLocalVariable(officerPosVar, *this, "officerPosVar");
    hermanPos = FindLocalVariable(hermanPosVar, *this, "hermanPosVar");
    officerDown = FindLocalVariable(officerDownVar, *this, "officerDownVar");
    if (!bustedCutscene)
        Engine::Log::Warning("SchoolOffice on \"" + GetObject().name + "\": no bustedCutscene; being seen does nothing");
    if (!hidden || !officerDirection || !officerPos || !hermanPos || !officerDown)
        SetEnabled(false);
}

bool SchoolOffice::IsSeen() const
{
    if (hidden->BooleanValue() || officerDown->BooleanValue())
        return false;
    const int direction = officerDirection->IntegerValue();
    return (direction == 1 && hermanPos->IntegerValue() >= officerPos->IntegerValue()) ||
           (direction == 2 && hermanPos->IntegerValue() <= officerPos->IntegerValue());
}

void SchoolOffice::Update()
{
    if (running || !IsSeen())
        return;
    running = true;
    Engine::Log::Info("Busted");
    if (Vask::Cutscene* c = bustedCutscene.Get())
        c->Interact();
}
