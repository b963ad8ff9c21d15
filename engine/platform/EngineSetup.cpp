/*
 * Brings a world to the state a game needs: engine types are registered once per process, then the
 * systems are added to the given world. Registration comes first, so the types are known before
 * any object is made here.
 */
#include "engine/platform/EngineSetup.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void RegisterEngineTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so a nested call returns at once instead of registering twice.
    done = true;
    RegisterRenderTypes();
    RegisterInputTypes();
    UI::RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
}

void InstallEngineSystems(World& world)
{
    RegisterEngineTypes();
    Renderer::Install(world, world.project.designWidth, world.project.designHeight);
    InputSystem::Install(world);
    UI::UiSystem::Install(world);
    // Pointer events need one event system; it lives across scene loads.
    if (!world.FindObjectOfType<UI::EventSystem>(true)) {
        Object* es = world.CreateObject("EventSystem");
        es->AddComponent<UI::EventSystem>();
        world.DontDestroyOnLoad(es);
    }
    // The returned systems are not needed here; the calls are made so that the world has them from
    // the start.
    PhysicsWorld2D::Of(world);
    AnimationSystem::Of(world);
    AudioSystem::Of(world);
}

} // namespace Engine
