// The scene-object actions through the real runner, on the Ranch's Drawer (constant ID 502) and BarnDoor.
#include "tests/game/actions/RanchWorld.h"

#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/library/ActionVarSet.h"
#include "framework/actions/library/ObjectActions.h"
#include "framework/save/ConstantID.h"
#include "framework/variables/RuntimeVariables.h"

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

constexpr int kDrawerID = 502;


// Changes scene objects through action lists and reads the result from the objects themselves:
// renderer state, parent, position, or presence under a constant ID. Some actions get the object
// as a pointer and others only its constant ID, so both ways of finding it are covered. Each test
// arranges its own starting state on the Drawer and BarnDoor and may leave them changed.
class ObjectActions : public RanchWorld {
protected:
    void SetUp() override
    {
        RanchWorld::SetUp();
        drawer = Find("Drawer");
        barn = Find("BarnDoor");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(drawer && barn);
    }
    Engine::SpriteRenderer* Renderer(Engine::Object* o) { return o->GetComponent<Engine::SpriteRenderer>(); }
    Engine::Object* drawer = nullptr;
    Engine::Object* barn = nullptr;
};

// A free function for building the action in place. With children false only the object's own
// renderer is meant.
std::shared_ptr<ActionVisible> Visibility(Engine::Object* o, VisState state, bool children = false)
{
    auto a = std::make_shared<ActionVisible>();
    a->obToAffect = o;
    a->visState = state;
    a->affectChildren = children;
    return a;
}

} // namespace

// Follows a parent and a child renderer through four changes, so that each step shows which of the
// two was touched.
TEST_F(ObjectActions, VisibilityAndItsCheck)
{
    Engine::Object* child = world.CreateObject("Knob");
    child->AddComponent<Engine::SpriteRenderer>();
    child->SetParent(barn);

    ASSERT_TRUE(RunToEnd(NewList({Visibility(barn, VisState::Invisible)})));
    EXPECT_FALSE(Renderer(barn)->IsEnabled());
    EXPECT_TRUE(Renderer(child)->IsEnabled()) << "children only with affectChildren";

    auto inScene = Make<ActionVisibleCheck>();
    inScene->obToAffect = barn;
    EXPECT_FALSE(Outcome(inScene));

    ASSERT_TRUE(RunToEnd(NewList({Visibility(barn, VisState::Visible, true)})));
    EXPECT_TRUE(Renderer(barn)->IsEnabled());
    // Both renderers are on before this step, the child's because the first change did not reach
    // it.
    ASSERT_TRUE(RunToEnd(NewList({Visibility(barn, VisState::Invisible, true)})));
    EXPECT_FALSE(Renderer(child)->IsEnabled());

    // Shows the barn alone while its child stays hidden; the check still holds, as it goes by the
    // object's own renderer.
    ASSERT_TRUE(RunToEnd(NewList({Visibility(barn, VisState::Visible)})));
    EXPECT_TRUE(Outcome(inScene));

    // Has no renderer, so visibility cannot be judged: the outcome is false and a message is
    // logged.
    Engine::Object* bare = world.CreateObject("Bare");
    auto noRenderer = Make<ActionVisibleCheck>();
    noRenderer->obToAffect = bare;
    EXPECT_FALSE(Outcome(noRenderer));
    EXPECT_TRUE(log->Contains("Cannot check visibility of Bare as it has no renderer component"));
}

TEST_F(ObjectActions, PresenceAndTagChecks)
{
    auto byID = [](int id) {
        auto a = std::make_shared<ActionObjectCheck>();
        // Only the ID is set, so the action itself has to find the object in the scene.
        a->constantID = id;
        return a;
    };
    EXPECT_TRUE(Outcome(byID(kDrawerID)));
    EXPECT_FALSE(Outcome(byID(987654)));
    drawer->SetActive(false);
    EXPECT_FALSE(Outcome(byID(kDrawerID))) << "present but inactive";
    // Made active again, as the tag checks below use the same drawer.
    drawer->SetActive(true);

    drawer->tag = "Player";
    // The stored field is the text the action holds after it has run, not the text it was given.
    struct Case {
        const char* tags;
        bool expected;
        const char* stored;
    };
    // Tags are kept between semicolons, so only whole names match: Play becomes ;Play; and is not
    // found as a part of ;Player;. Text that already has both semicolons is left as it is.
    for (const Case& c : {Case{"Player", true, ";Player;"}, Case{"Play", false, ";Play;"}, Case{"Untagged;Player", true, ";Untagged;Player;"},
                          Case{";MainCamera;", false, ";MainCamera;"}, Case{"PlayerStart", false, ";PlayerStart;"}}) {
        SCOPED_TRACE(c.tags);
        auto check = Make<ActionTagCheck>();
        check->objectToCheck = drawer;
        check->tagsToCheck = c.tags;
        EXPECT_EQ(Outcome(check), c.expected);
        // Read after Outcome, because running the check is what rewrites the text.
        EXPECT_EQ(check->tagsToCheck, c.stored);
    }
}

// The steps build on each other: the drawer is parented, freed, moved beside the barn, and its
// final place is recorded.
TEST_F(ObjectActions, ParentTeleportAndRecordTransform)
{
    auto parent = Make<ActionParent>();
    parent->obToAffect = drawer;
    parent->parentTransform = barn;
    parent->setPosition = true;
    // Taken as a position relative to the new parent, which is why the local position is compared
    // below.
    parent->newPosition = {0.5f, 0.25f, 0};
    ASSERT_TRUE(RunToEnd(NewList({parent})));
    EXPECT_EQ(drawer->Parent(), barn);
    EXPECT_EQ(drawer->transform.LocalPosition(), (Engine::Vec3{0.5f, 0.25f, 0}));

    auto clear = Make<ActionParent>();
    clear->obToAffect = drawer;
    clear->parentAction = ActionParent::ParentAction::ClearParent;
    ASSERT_TRUE(RunToEnd(NewList({clear})));
    EXPECT_EQ(drawer->Parent(), nullptr);

    // The entered vector is an offset from the teleporter, so the drawer should end one unit right
    // of the barn and two above it.
    Engine::Vec3 barnAt = barn->transform.GetPosition();
    auto teleport = Make<ActionTeleport>();
    teleport->obToMove = drawer;
    teleport->teleporter = barn;
    teleport->positionRelativeTo = PositionRelativeTo::EnteredValue;
    teleport->relativeVector = {1, 2, 0};
    ASSERT_TRUE(RunToEnd(NewList({teleport})));
    Engine::Vec3 at = drawer->transform.GetPosition();
    EXPECT_NEAR(at.x, barnAt.x + 1, 1e-4);
    EXPECT_NEAR(at.y, barnAt.y + 2, 1e-4);

    // A Vector3 variable to record into.
    GVar v(77);
    v.type = VariableType::Vector3;
    v.label = "DrawerPosition";
    // The list of variables takes a copy, so the result is read through Var(77) and not from v.
    KickStarter::runtimeVariables()->globalVars.push_back(v);
    auto record = Make<ActionTransformRecord>();
    record->constantID = kDrawerID;
    record->variableID = 77;
    ASSERT_TRUE(RunToEnd(NewList({record})));
    Engine::Vec3 stored = Var(77)->vector3Val;
    EXPECT_NEAR(stored.x, at.x, 1e-4);
    EXPECT_NEAR(stored.y, at.y, 1e-4);
}

// The constant ID in the template is what tells whether a copy is already there.
TEST_F(ObjectActions, AddingATemplateTwiceMakesOneCopyAndRemoveDeletesIt)
{
    // Registers the template's text under the name Crate in the world's resources, so the test
    // needs no file of its own. The ID 4242 is how the copy is found later.
    world.GetResources().AddFile("Crate", ".template.json",
                                 R"({"name": "Crate", "components": [{"$type": "ConstantID", "constantID": 4242}, {"$type": "SpriteRenderer"}]})");
    auto tpl = world.GetResources().LoadTemplate("Crate");
    ASSERT_NE(tpl, nullptr);
    auto add = Make<ActionInstantiate>();
    add->targetObject = tpl;
    add->positionRelativeTo = PositionRelativeTo::EnteredValue;
    add->relativeVector = {3, 0, 0};
    ASSERT_TRUE(RunToEnd(NewList({add})));
    Engine::Object* crate = ConstantID::FindObject(4242);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name, "Crate");
    EXPECT_NEAR(crate->transform.GetPosition().x, 3, 1e-4);

    // Uses the same template, so the first copy's ID is already present and the second is refused
    // with a warning.
    auto again = Make<ActionInstantiate>();
    again->targetObject = tpl;
    ASSERT_TRUE(RunToEnd(NewList({again})));
    EXPECT_TRUE(log->Contains("Crate won't be instantiated, as it is already present in the scene.", Engine::LogLevel::Warning));
    // Goes through every ConstantID in the scene, since FindObject returns one object and would
    // not reveal a second copy.
    int copies = 0;
    for (ConstantID* id : world.FindObjectsOfType<ConstantID>())
        copies += id->constantID == 4242;
    EXPECT_EQ(copies, 1);

    auto remove = Make<ActionInstantiate>();
    remove->invAction = InvAction::Remove;
    // Removing goes by the ID in the scene; no template is set.
    remove->constantID = 4242;
    ASSERT_TRUE(RunToEnd(NewList({remove})));
    // Gives the removal a frame to take effect before the object is looked up again.
    Frames(1);
    EXPECT_EQ(ConstantID::FindObject(4242), nullptr);
}
