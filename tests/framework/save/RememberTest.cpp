/*
 * Checks that state written by the remember components survives a store and a return. The hotspot
 * tests go through the level storage: they store the room, destroy the drawer, build a new one
 * with the same constant ID and return the data to it. The visibility and animator tests call
 * SaveData and LoadData directly on one object. In between, values are changed so that leftovers
 * cannot pass for restored ones. Records that do not fit, such as one of another kind or one for
 * another parameter list, are also fed in.
 */
#include "tests/framework/save/SaveFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/RememberAnimator.h"
#include "framework/save/RememberComponents.h"
#include "framework/save/RememberData.h"
#include "framework/save/Serializer.h"

using namespace Vask;

namespace {

class RememberTest : public SaveTest::SaveFixture {
protected:
    // Every call uses constant ID 12, which is what lets the record of a destroyed drawer find its
    // replacement. Destroy the old drawer before returning data, or two objects in the room carry
    // the same ID.
    Engine::Object* Drawer()
    {
        Engine::Object* o = world.CreateObject("Drawer", room);
        o->AddComponent<Hotspot>()->hotspotName = "Drawer";
        o->AddComponent<RememberHotspot>()->constantID = 12;
        return o;
    }
};

TEST_F(RememberTest, AHotspotTurnedOffStaysOffOnTheNextVisit)
{
    Engine::Object* drawer = Drawer();
    EXPECT_TRUE(drawer->GetComponent<Hotspot>()->isOn) << "start state On";
    drawer->GetComponent<Hotspot>()->isOn = false;
    drawer->GetComponent<Hotspot>()->hotspotName = "Empty drawer";
    // Storing has to come before the destroy, while the drawer still exists to be read.
    levelStorage->StoreCurrentLevelData();
    world.DestroyImmediate(drawer);

    // Entering again: a fresh copy wakes in its start state, then the record applies.
    Engine::Object* again = Drawer();
    ASSERT_TRUE(again->GetComponent<Hotspot>()->isOn);
    levelStorage->ReturnCurrentLevelData(false);
    EXPECT_FALSE(again->GetComponent<Hotspot>()->isOn);
    EXPECT_EQ(again->GetComponent<Hotspot>()->hotspotName, "Empty drawer");
    // NameToLayer gives a negative number for an unknown layer name, so the layer is compared only
    // where the project defines it.
    int deactivated = Engine::LayerMask::NameToLayer("Ignore Raycast");
    if (deactivated >= 0) {
        EXPECT_EQ(again->layer, deactivated);
    }
    EXPECT_TRUE(again->GetComponent<RememberHotspot>()->loadedData);
}

TEST_F(RememberTest, UsedInteractionsComeBackAndARecordWithoutThemMeansNoneUsed)
{
    // Drawer() adds no buttons, so both copies get two use and two inventory buttons here. The
    // indices 0 and 1 used below depend on that.
    auto offer = [](Hotspot& h) {
        h.provideUseInteraction = h.provideLookInteraction = h.provideInvInteraction = true;
        h.useButtons.resize(2);
        h.invButtons.resize(2);
    };
    Engine::Object* drawer = Drawer();
    Hotspot* h = drawer->GetComponent<Hotspot>();
    offer(*h);
    h->useButtons[1].hasRun = h->lookButton.hasRun = h->invButtons[0].hasRun = true;
    levelStorage->StoreCurrentLevelData();
    world.DestroyImmediate(drawer);

    Engine::Object* again = Drawer();
    Hotspot* back = again->GetComponent<Hotspot>();
    offer(*back);
    back->useButtons[0].hasRun = true; // whatever the fresh copy holds, the record decides
    levelStorage->ReturnCurrentLevelData(false);
    EXPECT_TRUE(back->lookButton.hasRun);
    EXPECT_FALSE(back->useButtons[0].hasRun);
    EXPECT_TRUE(back->useButtons[1].hasRun);
    EXPECT_TRUE(back->invButtons[0].hasRun);
    EXPECT_FALSE(back->invButtons[1].hasRun);
    // Use button 0 and inventory button 1 have not run, so two of the five offered interactions
    // are still open.
    EXPECT_FALSE(back->AllInteractionsUsed());

    // The rest run too (a disabled record does not count): every interaction is used.
    back->useButtons[0].hasRun = true;
    // Now use 0, use 1, look and inventory 0 have run, and the one left over is disabled, which
    // makes the answer true.
    back->invButtons[1].isDisabled = true;
    EXPECT_TRUE(back->AllInteractionsUsed());

    // A record written before used interactions were kept says nothing has run.
    HotspotData older;
    older.objectID = 12;
    older.isOn = true;
    // Only the button states are filled in from the live hotspot. The field for used interactions
    // keeps its default, as it would in a record that lacks it.
    older.buttonStates = RememberHotspot::SaveButtonStates(*back);
    again->GetComponent<RememberHotspot>()->LoadData(Serializer::SaveScriptData(older));
    EXPECT_FALSE(back->lookButton.hasRun || back->useButtons[0].hasRun || back->useButtons[1].hasRun || back->invButtons[0].hasRun);
    EXPECT_FALSE(back->AllInteractionsUsed());

    // Nothing offered: nothing to mark.
    EXPECT_FALSE(Drawer()->GetComponent<Hotspot>()->AllInteractionsUsed());
}

TEST_F(RememberTest, VisibilityKeepsTheRendererStateAndColour)
{
    Engine::Object* door = world.CreateObject("BarnDoor", room);
    auto* renderer = door->AddComponent<Engine::SpriteRenderer>();
    auto* remember = door->AddComponent<RememberVisibility>();
    remember->constantID = 30;
    // Set before SaveData, because the colour checks below rely on the colour being part of the
    // record.
    remember->saveColour = true;
    renderer->SetEnabled(false);
    renderer->color = Engine::Color{1, 0.5f, 0.25f, 0.75f};
    std::string record = remember->SaveData();
    // Both values are turned to something else after saving, so only LoadData can bring back the
    // disabled state and the 0.5 and 0.75.
    renderer->SetEnabled(true);
    renderer->color = Engine::Color{1, 1, 1, 1};
    remember->LoadData(record, true);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FLOAT_EQ(renderer->color.g, 0.5f);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.75f);
    // A record of another kind (a collider's, with the same base fields) is not applied.
    ColliderData collider;
    collider.objectID = 30;
    // The renderer is off at this point and the collider record says on, with the matching ID 30.
    // Applying it by mistake would therefore switch the renderer on and fail the check.
    collider.isOn = true;
    remember->LoadData(Serializer::SaveScriptData(collider), true);
    EXPECT_FALSE(renderer->IsEnabled());
}

// Builds a controller with the parameters Open and Kick, in that order, and one layer with two
// states. The optional Speed goes last, so the first two keep their positions and only the length
// of the list differs.
std::shared_ptr<Engine::AnimatorController> DrawerController(bool withExtraParameter)
{
    auto c = std::make_shared<Engine::AnimatorController>();
    c->parameters.push_back({.name = "Open", .type = Engine::AnimatorControllerParameterType::Bool});
    c->parameters.push_back({.name = "Kick", .type = Engine::AnimatorControllerParameterType::Trigger});
    if (withExtraParameter)
        c->parameters.push_back({.name = "Speed", .type = Engine::AnimatorControllerParameterType::Float});
    Engine::AnimatorLayer layer;
    layer.states.resize(2);
    layer.states[0].name = "Closed";
    layer.states[1].name = "Opened";
    c->layers.push_back(std::move(layer));
    return c;
}

TEST_F(RememberTest, AnimatorParametersAndStatesComeBack)
{
    Engine::Object* drawer = world.CreateObject("Drawer", room);
    auto* animator = drawer->AddComponent<Engine::Animator>();
    animator->controller = DrawerController(false);
    auto* remember = drawer->AddComponent<RememberAnimator>();
    remember->constantID = 50;
    runner.Frames(1);
    animator->SetBool("Open", true);
    animator->Play("Opened", 0, 0.5f);
    runner.Frames(1);
    std::string record = remember->SaveData();
    auto data = Serializer::LoadScriptData<AnimatorData>(record);
    ASSERT_TRUE(data);
    // Each parameter writes a value and a pipe in list order: Open is true and gives "1|", Kick
    // gives "0|".
    EXPECT_EQ(data->parameterData, "1|0|") << "a trigger is written as 0 to keep positions";

    // Parameter and state are both moved away from the recorded ones, so the checks after loading
    // cannot pass by accident.
    animator->SetBool("Open", false);
    animator->Play("Closed", 0, 0.0f);
    runner.Frames(1);
    remember->LoadData(record, true);
    runner.Frames(1);
    EXPECT_TRUE(animator->GetBool("Open"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opened"));

    // A controller with another parameter list takes nothing by position.
    animator->controller = DrawerController(true);
    animator->Rebind();
    remember->LoadData(record, true);
    EXPECT_FALSE(animator->GetBool("Open"));
    EXPECT_TRUE(log->Contains("Cannot restore Drawer's Animator", Engine::LogLevel::Warning));
}

} // namespace
