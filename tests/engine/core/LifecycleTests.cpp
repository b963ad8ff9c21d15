/*
 * Runs small worlds headlessly, one frame at a time, and checks when component callbacks fire, how
 * destruction and references behave, what lookups return, and how cloning and calls by method name
 * work. Recording components append "label.callback" strings to a vector that the fixture
 * publishes through g_events, and most tests clear that vector, run a number of frames and compare
 * it with an exact sequence. The rest inspect Ref handles, lookup results or component fields
 * after each step. Later tests use a second family of components, derived from one another, to
 * check which frame callbacks reach which type.
 */
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Points at the running fixture's vector between SetUp and TearDown and is null otherwise. The
// recording methods check it first, so callbacks that run while a world is being torn down write
// nothing.
std::vector<std::string>* g_events = nullptr;

// The label starts as "?" and is assigned by a test only after AddComponent has returned, so an
// entry starting with "?" shows that the callback ran inside AddComponent.
class Recorder : public Component {
    ENGINE_TYPE(Recorder)
public:
    std::string label = "?";
    // Handed out through ExecutionOrder(). Tests change it after the component is attached, so a
    // value read only at attach time would miss the change.
    int order = 0;
    int ExecutionOrder() const override { return order; }
    void Log(const std::string& what) const
    {
        if (g_events)
            g_events->push_back(label + "." + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void Gui() override { Log("Gui"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    // Only the label is visited; order is not exposed to a FieldVisitor.
    void VisitFields(FieldVisitor& v) override { v.Field("label", label); }
};

/// Destroys its own object from inside Update, as a player replacing itself does.
class SelfDestroyer : public Component {
    ENGINE_TYPE(SelfDestroyer)
public:
    // Chooses the path taken in Update: true destroys the object within the call, false queues it
    // with the deferred Destroy.
    bool immediate = false;
    bool survivedCall = false;
    void Update() override
    {
        if (immediate)
            GetWorld().DestroyImmediate(&GetObject());
        else
            GetWorld().Destroy(&GetObject());
        survivedCall = GetObject().name == "victim"; // storage must still be valid here
    }
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs before the fixture's members are destroyed, so the pointer is already null when the
    // runner and its world go away.
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
    // Declared after events, so C++ destroys the runner and its world first, while the vector
    // still exists.
    HeadlessRunner run;
    World& world() { return run.GetWorld(); }
};

} // namespace

TEST_F(Fixture, LifecycleOrderAcrossTwoObjects)
{
    Object* a = world().CreateObject("A");
    auto* ra = a->AddComponent<Recorder>();
    ra->label = "A";
    Object* b = world().CreateObject("B");
    auto* rb = b->AddComponent<Recorder>();
    rb->label = "B";
    // Awake and OnEnable ran inside AddComponent, before the labels were set.
    EXPECT_EQ(events, (std::vector<std::string>{"?.Awake", "?.OnEnable", "?.Awake", "?.OnEnable"}));
    // Drops the four creation entries so that the next comparison holds just what one frame
    // produces.
    events.clear();
    run.Frames(1);
    // Start sees fields set after creation; then updates, late updates and the GUI pass, each in creation order.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                                "A.Gui", "B.Gui"}));
    events.clear();
    // These three calls fix the expected order. SetActive records A.OnDisable at once, SetEnabled
    // records B.OnDisable, and the deferred Destroy adds A.OnDestroy during the next frame. A is
    // already disabled by then, so it gets no second OnDisable, and neither component gets an
    // Update.
    a->SetActive(false);
    b->GetComponent<Recorder>()->SetEnabled(false);
    world().Destroy(a);
    run.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnDisable", "B.OnDisable", "A.OnDestroy"}));
}

TEST_F(Fixture, ExecutionOrderBeatsCreationOrder)
{
    auto* late = world().CreateObject("late")->AddComponent<Recorder>();
    late->label = "late";
    // The object that should update last is created first, so creation order alone would give the
    // opposite result.
    late->order = 10;
    auto* early = world().CreateObject("early")->AddComponent<Recorder>();
    early->label = "early";
    early->order = -10;
    events.clear();
    run.Frames(1);
    // Stops the test before events[2] and events[3] are read from a vector that is too short.
    // Entries 0 and 1 are the two Start calls, so the updates sit at 2 and 3.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[2], "early.Update");
    EXPECT_EQ(events[3], "late.Update");
}

TEST_F(Fixture, ObjectCreatedDuringUpdateStartsNextFrame)
{
    // Creates one recorder from inside its own Update, which is a moment when the world is already
    // walking its components.
    struct Spawner : Component {
        ENGINE_TYPE(Spawner)
        bool done = false;
        void Update() override
        {
            if (done)
                return;
            // Set before spawning so that the second frame adds no further object and its events
            // come from the first spawned recorder alone.
            done = true;
            // AddComponent runs Awake and OnEnable while the label is still "?"; "S" is assigned
            // afterwards and shows up from Start onwards.
            GetWorld().CreateObject("spawned")->AddComponent<Recorder>()->label = "S";
        }
    };
    world().CreateObject("spawner")->AddComponent<Spawner>();
    run.Frames(1);
    // The spawning frame gives the new component its two creation callbacks and nothing else: no
    // Start, Update, LateUpdate or Gui until the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    events.clear();
    run.Frames(1);
    EXPECT_EQ(events.front(), "S.Start");
    EXPECT_EQ(events[1], "S.Update");
}

TEST_F(Fixture, DeferredAndImmediateDestroyDuringOwnCallback)
{
    // Both ways of destroying must end in the same state, so one set of checks serves the two
    // rounds. The second round reuses the name "victim", which relies on the first object being
    // gone from Find.
    for (bool immediate : {false, true}) {
        Object* victim = world().CreateObject("victim");
        auto* d = victim->AddComponent<SelfDestroyer>();
        d->immediate = immediate;
        // One reference watches the object and the other its component, because each must turn
        // empty by itself when the object dies.
        Ref<Object> ref(victim);
        Ref<SelfDestroyer> compRef(d);
        run.Frames(1); // start
        run.Frames(1); // update destroys
        EXPECT_FALSE(ref) << "immediate=" << immediate;
        EXPECT_FALSE(compRef);
        EXPECT_EQ(world().Find("victim"), nullptr);
    }
}

TEST_F(Fixture, DeferredDestroyKeepsObjectFindableUntilFrameEnd)
{
    Object* o = world().CreateObject("doomed");
    Ref<Object> ref(o);
    // Without a delay, Destroy leaves the object in place for now: the reference still tests true
    // and Find still returns it. The end of the frame run below is what removes it.
    world().Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_EQ(world().Find("doomed"), o);
    run.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world().Find("doomed"), nullptr);

    Object* later = world().CreateObject("later");
    Ref<Object> laterRef(later);
    // The delay counts in seconds. After 0.3 s the object must still live, and after 0.3 + 0.4 =
    // 0.7 s, past the 0.5 s mark, it must be gone. Both checks keep well clear of the limit, so
    // frame rounding cannot change the result.
    world().Destroy(later, 0.5f);
    run.Seconds(0.3f);
    EXPECT_TRUE(laterRef);
    run.Seconds(0.4f);
    EXPECT_FALSE(laterRef);
}

TEST_F(Fixture, ReferencesNullAfterDestroyIncludingChildren)
{
    Object* parent = world().CreateObject("parent");
    Object* child = world().CreateObject("child");
    child->SetParent(parent);
    auto* rc = child->AddComponent<Recorder>();
    Ref<Object> childRef(child);
    Ref<Recorder> compRef(rc);
    // Destroys the parent alone. The child and its recorder have to go with it in the same call,
    // since the references are checked before another frame runs.
    world().DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(compRef.IsDead());
    // The true argument includes inactive objects, so a null result means the recorder is out of
    // the lookup and not merely hidden.
    EXPECT_EQ(world().FindObjectOfType<Recorder>(true), nullptr);
    run.Frames(1); // storage released at the end of the frame
    EXPECT_FALSE(childRef);
}

TEST_F(Fixture, FindsAreDeterministicAndRespectInactive)
{
    Object* a = world().CreateObject("a");
    a->AddComponent<Recorder>()->label = "1";
    Object* b = world().CreateObject("b");
    b->AddComponent<Recorder>()->label = "2";
    b->tag = "Player";
    Object* c = world().CreateObject("c");
    // Puts c below a, so that deactivating a later also takes c out of the active lookups although
    // c's own flag is never touched.
    c->SetParent(a);
    c->AddComponent<Recorder>()->label = "3";
    a->SetActive(false);
    auto active = world().FindObjectsOfType<Recorder>();
    // Just b is left: a is inactive itself and c is inactive through its parent. The assertion
    // also guards the active[0] access below.
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->label, "2");
    auto all = world().FindObjectsOfType<Recorder>(true);
    ASSERT_EQ(all.size(), 3u);
    // With inactive objects included, the results come in creation order, so "1" is first and "3"
    // is last even though c is a's child.
    EXPECT_EQ(all[0]->label, "1");
    EXPECT_EQ(all[2]->label, "3");
    EXPECT_EQ(world().FindWithTag("Player"), b);
    // The search covers the object itself as well as its children, yet finds nothing because a is
    // inactive. The next line passes true and counts two: a's own recorder and c's.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The upward search begins at c itself, so it returns c's recorder, labelled "3", and not the
    // parent's. It does so although c is inactive in the hierarchy.
    EXPECT_EQ(c->GetComponentInParent<Recorder>()->label, "3");
    EXPECT_EQ(world().Find("a/c"), nullptr); // inactive
}

TEST_F(Fixture, InactiveObjectWakesOnFirstActivation)
{
    Object* o = world().CreateObject("sleeper");
    // Deactivated before the component is added, so AddComponent runs neither Awake nor OnEnable.
    // Both are held back until SetActive(true).
    o->SetActive(false);
    o->AddComponent<Recorder>()->label = "Z";
    EXPECT_TRUE(events.empty());
    o->SetActive(true);
    // The label was set while the object slept, so Awake already sees "Z"; on an active object it
    // would have logged "?.Awake".
    EXPECT_EQ(events, (std::vector<std::string>{"Z.Awake", "Z.OnEnable"}));
}

TEST_F(Fixture, InstantiateCopiesFieldsAndRemapsInternalReferences)
{
    // Carries one reference and one plain value, both exposed through VisitFields, so that a copy
    // can be checked for each kind of field.
    struct Linker : Component {
        ENGINE_TYPE(Linker)
        Ref<Object> target;
        int value = 0;
        void VisitFields(FieldVisitor& v) override
        {
            v.Field("target", target);
            v.Field("value", value);
        }
    };
    // The type is local to this test, so it is registered here before Instantiate has to make new
    // Linkers.
    TypeRegistry::Instance().Register<Linker>();
    Object* outside = world().CreateObject("outside");
    Object* root = world().CreateObject("Door");
    Object* child = world().CreateObject("Marker");
    child->SetParent(root);
    auto* l = root->AddComponent<Linker>();
    // The root points at its own child, which lies inside the tree that gets copied, while the
    // child points at an object outside it. The two references must be treated differently by the
    // copy.
    l->target = child;
    l->value = 7;
    auto* l2 = child->AddComponent<Linker>();
    l2->target = outside;
    Object* copy = world().Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Door(Clone)");
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->value, 7);
    // The inner reference must lead to the copy's own Marker: not the source child, but an object
    // with the same name below the new root.
    ASSERT_TRUE(cl->target);
    EXPECT_NE(cl->target.Get(), child);
    EXPECT_EQ(cl->target->name, "Marker");
    EXPECT_TRUE(cl->target->IsChildOf(copy));
    // The outer reference keeps its target, because "outside" was not part of the copied tree and
    // has no counterpart there.
    EXPECT_EQ(cl->target->GetComponent<Linker>()->target.Get(), outside);
}

TEST_F(Fixture, CallMethodUsesTablesAndWarnsOnUnknown)
{
    struct Lamp : Component {
        ENGINE_TYPE(Lamp)
        int on = 0;
        std::string said;
        void TurnOn() { ++on; }
        void Say(const std::string& s) { said = s; }
        // Lists the methods that may be called by name, one without an argument and one taking a
        // string. A name that is absent from the table, such as "Explode", makes CallMethod return
        // false.
        ENGINE_METHODS(Component, Method("TurnOn", &Lamp::TurnOn), Method("Say", &Lamp::Say))
    };
    Object* o = world().CreateObject("lamp");
    Object* child = world().CreateObject("bulb");
    child->SetParent(o);
    auto* a = o->AddComponent<Lamp>();
    auto* b = child->AddComponent<Lamp>();
    ScopedLogCapture log;
    // The third argument extends the call to children, so the lamp and the bulb are each switched
    // on once and the sum is 2.
    EXPECT_TRUE(o->CallMethod("TurnOn", {}, true));
    EXPECT_EQ(a->on + b->on, 2);
    // Without the third argument the call stays on the object itself, which is why the child's
    // text remains empty below.
    EXPECT_TRUE(o->CallMethod("Say", MethodArg::String("hi")));
    EXPECT_EQ(a->said, "hi");
    EXPECT_EQ(b->said, "");
    // An unknown name is reported in two ways: the false result and a warning that contains the
    // name, caught by the log capture above.
    EXPECT_FALSE(o->CallMethod("Explode"));
    EXPECT_TRUE(log->Contains("Explode", LogLevel::Warning));
}

namespace {

/// Frame callbacks declared at different depths: the loop walks only the components whose types declare one,
/// so each must still hear exactly its own, however it was made.
class Listener : public Component {
public:
    std::string label = "?";
    void VisitFields(FieldVisitor& v) override { v.Field("label", label); }
    void Note(const char* what) const
    {
        if (g_events)
            g_events->push_back(label + "." + what);
    }
};

class HearsUpdate : public Listener {
    ENGINE_TYPE(HearsUpdate)
public:
    void Update() override { Note("Update"); }
};

// A middle layer that the tests never add directly. It is here so that a component can inherit two
// callbacks which its own class does not mention.
class HearsLateAndSteps : public Listener {
public:
    void LateUpdate() override { Note("LateUpdate"); }
    void PhysicsStep() override { Note("PhysicsStep"); }
};

/// Inherits its late update and physics step, and declares the GUI pass itself.
class HearsInheritedAndGui : public HearsLateAndSteps {
    ENGINE_TYPE(HearsInheritedAndGui)
public:
    void Gui() override { Note("Gui"); }
};

// Declares no frame callback and records nothing. It sits beside the other components on each
// object, where it must not disturb their order.
class HearsNothing : public Listener {
    ENGINE_TYPE(HearsNothing)
};

} // namespace

TEST_F(Fixture, EachComponentHearsTheFrameCallbacksItsTypeDeclaresHoweverItWasMade)
{
    // Registration comes first because two of the four ways of making components below find the
    // type by its name.
    TypeRegistry::Instance().Register<HearsUpdate>();
    TypeRegistry::Instance().Register<HearsInheritedAndGui>();
    TypeRegistry::Instance().Register<HearsNothing>();
    HeadlessRunner stepped{HeadlessSettings{.frameSeconds = 0.02f}}; // one physics step a frame
    World& w = stepped.GetWorld();
    // The fixture already owns another runner with its own world, so this one is made current
    // before objects are created in it.
    w.MakeCurrent();
    // Casting to a reference throws std::bad_cast if the component is not a Listener, so a wrong
    // type stops the test here instead of leaving a wrong label.
    auto label = [](Component* c, const char* text) { dynamic_cast<Listener&>(*c).label = text; };
    // Made in code, by name, from scene data, and as copies of an object.
    Object* coded = w.CreateObject("Coded");
    label(coded->AddComponent<HearsUpdate>(), "codeU");
    label(coded->AddComponent<HearsInheritedAndGui>(), "codeG");
    coded->AddComponent<HearsNothing>();
    Object* named = w.CreateObject("Named");
    label(named->AddComponent("HearsUpdate"), "nameU");
    label(named->AddComponent("HearsInheritedAndGui"), "nameG");
    named->AddComponent("HearsNothing");
    // Additive loading keeps the objects made above; they are still expected in the final list.
    // The labels come from the scene data here, through VisitFields.
    w.LoadSceneFromText(R"({"objects": [{"id": 1, "name": "Loaded", "components": [{"$type": "HearsUpdate", "label": "dataU"},
                           {"$type": "HearsInheritedAndGui", "label": "dataG"}, {"$type": "HearsNothing"}]}]})",
                        "hears.scene.json", LoadSceneMode::Additive, "Hears");
    // The copy arrives with the labels "dataU" and "dataG" taken from its source, so both are
    // renamed to tell the two objects apart.
    Object* copy = w.Instantiate(*w.Find("Loaded"));
    label(copy->GetComponent<HearsUpdate>(), "copyU");
    label(copy->GetComponent<HearsInheritedAndGui>(), "copyG");
    stepped.Frames(1); // starts
    events.clear();
    stepped.Frames(1);
    // Sixteen entries: four passes with four components each. Physics comes before Update, then
    // LateUpdate and Gui, and within a pass the order is that of creation: code, name, data, copy.
    // The G components never appear under Update and the U components appear nowhere else.
    EXPECT_EQ(events, (std::vector<std::string>{"codeG.PhysicsStep", "nameG.PhysicsStep", "dataG.PhysicsStep", "copyG.PhysicsStep",
                                                "codeU.Update", "nameU.Update", "dataU.Update", "copyU.Update",
                                                "codeG.LateUpdate", "nameG.LateUpdate", "dataG.LateUpdate", "copyG.LateUpdate",
                                                "codeG.Gui", "nameG.Gui", "dataG.Gui", "copyG.Gui"}));
}
