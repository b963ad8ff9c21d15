#include "game/shell/CustomGameController.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActiveList.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "game/shell/InGameUI.h"

CustomGameController* CustomGameController::instance = nullptr;

void CustomGameController::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("textAnimationTemplate", textAnimationTemplate);
    v.Field("cursorTemplate", cursorTemplate);
    v.Field("debugMode", debugMode);
}

void CustomGameController::Awake()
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

void CustomGameController::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void CustomGameController::PhysicsStep()
{
    if (!debugMode)
        return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Q))
        SkipCutscene();
    SpeedUPandDown();
}

void CustomGameController::SpeedUPandDown()
{
    // Only on change, so actions that set the time scale are not overridden every step.
    bool held = Engine::Input::GetKey(Engine::KeyCode::Space);
    if (held != spaceHeld) {
        spaceHeld = held;
        Engine::Time::SetTimeScale(held ? 4.0f : 1.0f);
    }
}

void CustomGameController::SkipCutscene()
{
    Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
    if (!sh || !sh->IsInCutscene())
        return;
    // Copies: skipping ends lists, which leave these vectors.
    if (Vask::ActionListManager* m = Vask::KickStarter::actionListManager()) {
        auto lists = m->activeLists;
        for (auto& active : lists)
            if (active)
                active->Skip();
    }
    if (Vask::ActionListAssetManager* m = Vask::KickStarter::actionListAssetManager()) {
        auto lists = m->activeLists;
        for (auto& active : lists)
            if (active)
                active->Skip();
    }
}

void CustomGameController::Save()
{
    ++savesSeen;
    Engine::Scene* s = GetWorld().GetActiveScene();
    if (s && (s->name == "Intro" || s->name == "Loading"))
        return;
    StartRoutine(SaveIconAfterDelay(), "SaveIcon");
}

Engine::Routine CustomGameController::SaveIconAfterDelay()
{
    co_await Engine::WaitSeconds{1.0f};
    if (InGameUI::instance)
        InGameUI::instance->SaveIcon();
}
