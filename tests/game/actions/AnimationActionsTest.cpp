// Animation, rendering and scene-setting actions through the real runner in the demo's Ranch.
#include "tests/game/actions/RanchWorld.h"

#include "engine/physics/ShapeColliders2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/library/AnimationActions.h"
#include "framework/actions/library/SceneSettingActions.h"
#include "framework/actions/library/SoundActions.h"
#include "framework/characters/AnimEngine_SpritesNative.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"
#include "framework/characters/SpriteFader.h"
#include "framework/navigation/NavigationMesh.h"
#include "framework/save/ConstantID.h"
#include "framework/scenes/SceneSettings.h"

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

class AnimationActions : public RanchWorld {
protected:
    // NPC is added last, so the path and the renderer are already on the object when it arrives.
    NPC* MakeNPC()
    {
        Engine::Object* o = world.CreateObject("Actor");
        o->AddComponent<Paths>();
        o->AddComponent<Engine::SpriteRenderer>();
        return o->AddComponent<NPC>();
    }
};

} // namespace

TEST_F(AnimationActions, RenderLocksAndStandardClips)
{
    NPC* actor = MakeNPC();
    Frames(1);
    auto render = Make<ActionCharRender>();
    render->_char = actor;
    render->renderLock_scale = RenderLock::Set;
    // The action takes a percentage: 150 here ends up as a spriteScale of 1.5 on the character.
    render->scale = 150;
    render->renderLock_direction = RenderLock::Set;
    render->direction = CharDirection::Left;
    render->renderLock_sorting = RenderLock::Set;
    render->sortingOrder = 7;
    ASSERT_TRUE(RunToEnd(NewList({render})));
    EXPECT_TRUE(actor->lockScale);
    EXPECT_FLOAT_EQ(actor->spriteScale, 1.5f);
    EXPECT_EQ(actor->spriteDirection, "L");
    // lockDirection belongs to the sprite engine and not to the character, hence the cast. The
    // assert stops the test before a null engine could be used.
    auto* engine = dynamic_cast<AnimEngine_SpritesNative*>(actor->GetAnimEngine());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->lockDirection);
    EXPECT_EQ(actor->GetObject().GetComponent<Engine::SpriteRenderer>()->sortingOrder, 7);

    // A second action undoes the locks on the same actor. The engine pointer from above is used
    // again, so this also relies on the actor keeping its animation engine.
    auto release = Make<ActionCharRender>();
    release->_char = actor;
    release->renderLock_scale = RenderLock::Release;
    release->renderLock_direction = RenderLock::Release;
    ASSERT_TRUE(RunToEnd(NewList({release})));
    EXPECT_FALSE(actor->lockScale);
    EXPECT_FALSE(engine->lockDirection);

    // SetStandard swaps the clip the character uses for walking, and because changeSpeed is set,
    // the walking speed goes with it.
    auto walk = Make<ActionCharAnim>();
    walk->animChar = actor;
    walk->method = ActionCharAnim::AnimMethodChar::SetStandard;
    walk->standard = ActionCharAnim::AnimStandard::Walk;
    walk->clip2D = "stroll";
    walk->changeSpeed = true;
    walk->newSpeed = 1.25f;
    ASSERT_TRUE(RunToEnd(NewList({walk})));
    EXPECT_EQ(actor->walkAnimSprite, "stroll");
    EXPECT_FLOAT_EQ(actor->walkSpeedScale, 1.25f);

    // With no character assigned, the action warns and finishes, so the list still reaches its
    // end.
    auto nobody = Make<ActionCharAnim>();
    ASSERT_TRUE(RunToEnd(NewList({nobody})));
    EXPECT_TRUE(log->Contains("Could not create animation engine!", Engine::LogLevel::Warning));
}

TEST_F(AnimationActions, SpriteFadeWaitsItsTimeAndSkipSetsTheEndState)
{
    Engine::Object* barn = Find("BarnDoor");
    auto* fader = barn->AddComponent<SpriteFader>();
    auto* renderer = barn->GetComponent<Engine::SpriteRenderer>();
    // Builds a new action on each call, all of them driving the one fader on the barn door, so the
    // alpha left by one fade is where the checks of the next begin.
    auto fade = [&](FadeType type, float seconds, bool wait) {
        auto a = Make<ActionSpriteFade>();
        a->spriteFader = fader;
        a->fadeType = type;
        a->fadeSpeed = seconds;
        a->willWait = wait;
        return a;
    };
    int frames = FramesToEnd(NewList({fade(FadeType::fadeOut, 0.5f, true)}));
    // Half a second comes to about 30 frames at 60 per second; the range leaves room for the
    // frames on which the list starts and ends.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
    // Two more frames let the fader take its last step, as the list may end slightly before the
    // alpha reaches zero.
    Frames(2);
    EXPECT_NEAR(renderer->color.a, 0.0f, 1e-3f);

    // A hidden sprite fades in from nothing.
    renderer->SetEnabled(false);
    // Without waiting, the list is done at once while the fade runs on. After a single frame of
    // about 30 the alpha should be near 0.03, well under the 0.2 checked below, whereas a sprite
    // that did not restart from nothing would be above it.
    EXPECT_LE(FramesToEnd(NewList({fade(FadeType::fadeIn, 0.5f, false)})), 1);
    EXPECT_TRUE(renderer->IsEnabled());
    EXPECT_LT(renderer->color.a, 0.2f);

    ActionList* skipped = NewList({fade(FadeType::fadeOut, 2.0f, true)});
    // No frames run after Skip, so the alpha must jump straight to its end value although the fade
    // is set to two seconds.
    skipped->Skip();
    EXPECT_FLOAT_EQ(renderer->color.a, 0.0f);
    ActionList* skippedIn = NewList({fade(FadeType::fadeIn, 2.0f, true)});
    skippedIn->Skip();
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
}

TEST_F(AnimationActions, SceneSettingsChangeAtRunTime)
{
    SceneSettings* settings = KickStarter::sceneSettings();
    ASSERT_NE(settings, nullptr);

    // The on-start list changes, with the warning that saves cannot find a list without a constant ID.
    Engine::Object* listObject = world.CreateObject("OtherStart");
    auto* other = listObject->AddComponent<Cutscene>();
    auto onStart = Make<ActionNavMesh>();
    onStart->sceneSetting = SceneSetting::OnStartCutscene;
    // The action is given the object, while the setting ends up pointing at the Cutscene component
    // on it.
    onStart->newObject = listObject;
    ASSERT_TRUE(RunToEnd(NewList({onStart})));
    EXPECT_EQ(settings->cutsceneOnStart.Get(), other);
    EXPECT_TRUE(log->Contains("Warning: Changing to Cutscene On Start with no ConstantID - change will not be recognised by saved games."));

    // Lists from asset files: the change is stored but warned about.
    settings->actionListSource = ActionListSource::AssetFile;
    auto onLoad = Make<ActionNavMesh>();
    onLoad->sceneSetting = SceneSetting::OnLoadCutscene;
    onLoad->newObject = listObject;
    ASSERT_TRUE(RunToEnd(NewList({onLoad})));
    EXPECT_EQ(settings->cutsceneOnLoad.Get(), other);
    EXPECT_TRUE(log->Contains("Warning: As the Scene Manager relies on asset files for its cutscenes, changes made with the 'Scene: Change setting' Action will not be felt."));
    // Put back so that the remaining steps run with lists held in the scene.
    settings->actionListSource = ActionListSource::InScene;

    // A hole is added to and taken from the walkable area.
    auto* mesh = dynamic_cast<NavigationMesh*>(settings->navMesh.Get());
    if (!mesh)
        GTEST_SKIP() << "the scene has no walkable polygon yet";
    Engine::Object* well = world.CreateObject("Well");
    auto* hole = well->AddComponent<Engine::PolygonCollider2D>();
    hole->SetPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    auto addHole = Make<ActionNavMesh>();
    // holeAction is left at its default here, which adds; the removal below has to set it.
    addHole->changeNavMeshMethod = ChangeNavMeshMethod::ChangeNumberOfHoles;
    addHole->newObject = well;
    // Counting from the present size keeps the test independent of holes the scene already has.
    const size_t before = mesh->polygonColliderHoles.size();
    ASSERT_TRUE(RunToEnd(NewList({addHole})));
    EXPECT_EQ(mesh->polygonColliderHoles.size(), before + 1);
    auto removeHole = Make<ActionNavMesh>();
    removeHole->changeNavMeshMethod = ChangeNavMeshMethod::ChangeNumberOfHoles;
    removeHole->holeAction = InvAction::Remove;
    removeHole->newObject = well;
    ASSERT_TRUE(RunToEnd(NewList({removeHole})));
    EXPECT_EQ(mesh->polygonColliderHoles.size(), before);
}

TEST_F(AnimationActions, MissingMixerAndFootstepsWarnAndTheListGoesOn)
{
    // The probe at the end of the list sets this variable to 1, so clearing it first proves that
    // the list got past the three actions before it.
    Var(kProbe)->val = 0;
    // The three actions are run with none of their fields set, and each must log its own warning
    // without stopping the list.
    ASSERT_TRUE(RunToEnd(NewList({Make<ActionMixerSnapshot>(), Make<ActionFootstepSounds>(), Make<ActionBlendShape>(), Probe()})));
    EXPECT_EQ(Var(kProbe)->val, 1);
    EXPECT_TRUE(log->Contains("No Audio Mixer Snapshot assigned.", Engine::LogLevel::Warning));
    EXPECT_TRUE(log->Contains("No FootstepSounds component set.", Engine::LogLevel::Warning));
    EXPECT_TRUE(log->Contains("BlendShapes not available for 2D animation.", Engine::LogLevel::Warning));
}
