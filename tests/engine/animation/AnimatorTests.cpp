/*
 * Steps the animator headlessly and reads back what it did. A fixture builds a three-state
 * controller on an object with a SpriteRenderer; tests set parameters or call Play and CrossFade,
 * run whole frames, then check the state, shown sprite, sent events or track values. State changes
 * requested between frames show up once a frame has run, so the order of calls and Frames matters.
 * Two tests near the end of the controller cases skip the world and check how controllers and
 * clips are read from JSON.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

/// Counts the clip events it is sent.
class EventSink : public Component {
    ENGINE_TYPE(EventSink)
public:
    // Holds the calls in arrival order; tests compare the whole list, so both order and count
    // matter.
    std::vector<std::string> calls;
    void Ping(int n) { calls.push_back("Ping" + std::to_string(n)); }
    void Pong() { calls.push_back("Pong"); }
    // Clip events name their target by string, so these names must match the ones the tests put in
    // the events.
    ENGINE_METHODS(Component, Method("Ping", &EventSink::Ping), Method("Pong", &EventSink::Pong))
};

// Records entry and exit as "enter:Walk" or "exit:Walk". A state owns its behaviours through
// unique_ptr, so a test that reads the log keeps a raw pointer to it.
class CountingBehaviour : public StateMachineBehaviour {
public:
    std::vector<std::string> log;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { log.push_back("enter:" + s.name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { log.push_back("exit:" + s.name); }
};

// The picture is a plain 2 by 2 texture; tests tell sprites apart by name alone, through the
// fixture's Shown().
std::shared_ptr<Sprite> NamedSprite(const std::string& name)
{
    auto s = Sprite::Create(std::make_shared<Texture>(2, 2, Color{1, 1, 1, 1}), Rect{0, 0, 2, 2});
    s->name = name;
    return s;
}

/// A 1-second clip of two frames (0 and 0.5 s) named after `name`.
std::shared_ptr<AnimationClip> Clip(const std::string& name, bool loop = true)
{
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    // Two frames at 2 per second start at 0 and 0.5 s and give a length of 1 s, so normalised time
    // equals seconds in most checks below.
    c->frameRate = 2;
    c->loop = loop;
    c->AddFrames({NamedSprite(name + "0"), NamedSprite(name + "1")});
    return c;
}

AnimatorState State(const std::string& name, std::shared_ptr<AnimationClip> clip)
{
    AnimatorState s;
    s.name = name;
    s.clip = std::move(clip);
    return s;
}

// With the default duration of 0 the switch is complete within one update. Exit time is left at
// its default here; a transition that needs one sets it afterwards, as the way out of Jump does.
AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions, float duration = 0)
{
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

class AnimatorFixture : public ::testing::Test {
protected:
    // Frames last 0.1 s, so ten of them play a 1 s clip once. Declared before world, which refers
    // into it.
    HeadlessRunner runner{HeadlessSettings{.frameSeconds = 0.1f}};
    World& world = runner.GetWorld();
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    // Set in the constructor and never deleted by the fixture.
    Object* object = nullptr;
    Animator* animator = nullptr;
    SpriteRenderer* renderer = nullptr;

    AnimatorFixture()
    {
        world.MakeCurrent();
        // Speed starts at its default, while Grounded starts true, so the way out of Jump waits
        // for its exit time alone.
        controller->parameters = {{"Speed", AnimatorControllerParameterType::Float},
                                  {"Jump", AnimatorControllerParameterType::Trigger},
                                  {"Grounded", AnimatorControllerParameterType::Bool, 0, 0, true}};
        // The layer keeps its default name, which the tests meet as "Base Layer" in full state
        // paths. The order of the states matters too: tests reach Idle as states[0] and Walk as
        // states[1].
        AnimatorLayer base;
        base.defaultState = "Idle";
        base.states.push_back(State("Idle", Clip("idle")));
        base.states.push_back(State("Walk", Clip("walk")));
        base.states.push_back(State("Jump", Clip("jump", false)));
        // This pair shares the threshold 0.1: Speed 1 leads to Walk and Speed 0 leads back to
        // Idle.
        base.transitions.push_back(Transition("Idle", "Walk", {{"Speed", AnimatorConditionMode::Greater, 0.1f}}));
        base.transitions.push_back(Transition("Walk", "Idle", {{"Speed", AnimatorConditionMode::Less, 0.1f}}));
        // "Any" stands in place of a source state, so the trigger reaches Jump without a
        // transition that starts at Idle.
        base.transitions.push_back(Transition("Any", "Jump", {{"Jump", AnimatorConditionMode::If}}));
        AnimatorTransition back = Transition("Jump", "Idle", {{"Grounded", AnimatorConditionMode::If}});
        // Grounded is true from the start, so without an exit time Jump could return to Idle at
        // once. The value is in clip lengths: 1 is one full pass.
        back.hasExitTime = true;
        back.exitTime = 1;
        base.transitions.push_back(std::move(back));
        controller->layers.push_back(std::move(base));
        object = world.CreateObject("Hero");
        renderer = object->AddComponent<SpriteRenderer>();
        animator = object->AddComponent<Animator>();
        animator->controller = controller;
    }
    // Gives an empty string while no sprite is set, so a check fails with a readable message
    // instead of dereferencing null.
    std::string Shown() const { return renderer->sprite ? renderer->sprite->name : std::string(); }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

} // namespace

// Walks the controller through Idle, Walk, Idle, Jump and Idle again, one cause at a time, so a
// failure points at a single transition.
TEST_F(AnimatorFixture, TransitionsFollowConditionsAndTriggersAreConsumed)
{
    // The first frame carries no time, so the clip is at 0.1 s and still on its first sprite,
    // which lasts until 0.5 s.
    runner.Frames(2);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Shown(), "idle0");
    animator->SetFloat("Speed", 1);
    runner.Frames(1);
    EXPECT_EQ(Current(), "Walk");
    animator->SetFloat("Speed", 0);
    runner.Frames(1);
    EXPECT_EQ(Current(), "Idle");
    animator->SetTrigger("Jump");
    runner.Frames(1);
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(animator->GetBool("Jump")); // consumed
    // Jump leaves only after its exit time (one pass of its 1 s clip).
    runner.Frames(5);
    EXPECT_EQ(Current(), "Jump");
    // Together with the five frames above this makes 1.2 s in Jump, past the 1 s exit time; after
    // 0.5 s it had to stay.
    runner.Frames(7);
    EXPECT_EQ(Current(), "Idle");
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Walk"));
    // The path hash is FNV-1a over layer name, dot and state name, cast because the field is a
    // signed int.
    EXPECT_EQ(info.fullPathHash, static_cast<int>(Fnv1a("Base Layer.Idle")));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
}

// During a blend the state info still reports the source, while the sprite already comes from the
// destination. Code that asks for the current state sees the new one only once the blend ends.
TEST_F(AnimatorFixture, CrossFadeShowsTheDestinationWhileTheSourceStaysCurrent)
{
    runner.Frames(2);
    animator->CrossFade("Jump", 0.5f);
    EXPECT_FALSE(animator->IsInTransition(0)); // takes effect in the next update
    runner.Frames(1);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Jump");
    EXPECT_EQ(Shown(), "jump0");
    // The blend of 0.5 is over within these five 0.1 s frames.
    runner.Frames(5);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).Valid());
    // Jump has been running since the blend began: one frame plus five at 0.1 s is 0.6 of its
    // clip, which is past 0.5 and so shows the second sprite.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
    EXPECT_EQ(Shown(), "jump1");
    // Play at a normalised time.
    animator->Play("Idle", 0, 0.75f);
    // The frame that applies Play also advances time: 0.75 + 0.1 = 0.85.
    runner.Frames(1);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.85f, 1e-4f);
    // Speed 0 freezes.
    animator->speed = 0;
    runner.Frames(3);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.85f, 1e-4f);
}

// Event times are checked against the stretch of clip that a frame plays through, so a long frame
// can fire an event more than once and a jump skips what it passes over.
TEST_F(AnimatorFixture, ClipEventsFireOncePerLoopPassInOrderAndNotForJumps)
{
    auto* sink = object->AddComponent<EventSink>();
    // Edits the clip in the controller directly; the fixture builds new clips for each test, so
    // the events do not leak into others.
    auto& idle = controller->layers[0].states[0].clip;
    idle->events.push_back({0.5f, "Ping", 1});
    idle->events.push_back({0.2f, "Pong"});
    // The events were added with the later one first; sorting puts Pong at 0.2 s ahead of Ping at
    // 0.5 s.
    idle->SortKeys();
    runner.Frames(1); // the first frame has no time
    runner.Frames(10); // one second: one pass
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Pong", "Ping1"}));
    sink->calls.clear();
    // One long frame spanning two passes fires each event twice, in order.
    runner.settings.frameSeconds = 2.0f;
    // Playback stands at a pass boundary, so 2 s covers exactly two whole passes of the 1 s clip.
    runner.Frames(1);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Pong", "Ping1", "Pong", "Ping1"}));
    sink->calls.clear();
    // A jump past both events fires neither.
    runner.settings.frameSeconds = 0.05f;
    animator->Play("Idle", 0, 0.6f);
    // Lands on 0.6 and plays to 0.65. Both events lie before 0.6 and stay silent.
    runner.Frames(1);
    EXPECT_TRUE(sink->calls.empty());
    runner.Frames(6); // 0.65 → 0.95: nothing due
    EXPECT_TRUE(sink->calls.empty());
    // Another 0.3 s goes from 0.95 to 0.25 of the next pass: beyond Pong at 0.2, short of Ping at
    // 0.5.
    runner.Frames(6); // wraps past 0.2
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Pong"}));
}

// Bad names must neither throw nor change state; they read as false or zero and are logged once
// per name, however often they are used.
TEST_F(AnimatorFixture, UnknownNamesReadZeroAndWarnOnce)
{
    ScopedLogCapture log;
    animator->SetBool("Invisible", true);
    animator->SetBool("Invisible", false);
    EXPECT_FALSE(animator->GetBool("Invisible"));
    EXPECT_EQ(animator->GetFloat("Nope"), 0.0f);
    animator->Play("NoSuchState");
    animator->Play("NoSuchState");
    runner.Frames(2);
    EXPECT_EQ(Current(), "Idle");
    // One warning each for Invisible, Nope and NoSuchState, although the first was used three
    // times and the last twice.
    EXPECT_EQ(log->Count(LogLevel::Warning), 3u);
    // States by saved hash: of "Layer.State" or of the bare name; an unknown hash warns.
    animator->Play(Animator::StringToHash("Base Layer.Jump"));
    runner.Frames(1);
    EXPECT_EQ(Current(), "Jump");
    animator->Play(Animator::StringToHash("Idle"));
    // An unknown hash adds the fourth warning and leaves the request for Idle made just before it
    // in force.
    animator->Play(12345);
    runner.Frames(1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(log->Count(LogLevel::Warning), 4u);
    EXPECT_EQ(animator->ParameterCount(), 3);
    EXPECT_EQ(animator->GetParameter(1).name, "Jump");
    EXPECT_EQ(animator->GetParameter(1).type, AnimatorControllerParameterType::Trigger);
    // An index past the last of the three parameters yields an empty one.
    EXPECT_TRUE(animator->GetParameter(7).name.empty());
}

TEST_F(AnimatorFixture, BehavioursHearEnterAndExitAndRealTimeModeIgnoresPause)
{
    auto behaviour = std::make_unique<CountingBehaviour>();
    // Taken before the move below, since the state then owns the behaviour.
    CountingBehaviour* b = behaviour.get();
    controller->layers[0].states[1].behaviours.push_back(std::move(behaviour));
    runner.Frames(1);
    animator->Play("Walk");
    runner.Frames(1);
    animator->Play("Idle");
    runner.Frames(1);
    EXPECT_EQ(b->log, (std::vector<std::string>{"enter:Walk", "exit:Walk"}));

    // Frames still run at time scale 0 but add no scaled time, so the exact comparison below
    // holds.
    world.time.timeScale = 0;
    float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    runner.Frames(2);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    runner.Frames(2);
    // Unscaled time ignores the scale: two 0.1 s frames add 0.2 of a 1 s clip.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.2f, 1e-4f);
}

// Enums are stored as numbers: type 4 must read as Bool and mode 1 as If, so renumbering either
// enum would break saved controllers.
TEST(AnimatorControllerData, ReadsFromJson)
{
    AnimatorController c;
    const char* text = R"({"parameters": [{"name": "IsNew", "type": 4}],
        "layers": [{"name": "Base Layer", "defaultState": "Off",
                    "states": [{"name": "Off"}, {"name": "On", "speed": 2,
                                "clipData": {"length": 1.2, "events": [{"time": 0.45, "functionName": "PlaySFX"}]}}],
                    "transitions": [{"from": "Off", "to": "On", "duration": 0.25,
                                     "conditions": [{"parameter": "IsNew", "mode": 1}]}]}]})";
    ASSERT_TRUE(ReadJson(text, "test.json", c));
    ASSERT_EQ(c.layers.size(), 1u);
    EXPECT_EQ(c.layers[0].states[1].speed, 2);
    EXPECT_EQ(c.layers[0].transitions[0].conditions[0].mode, AnimatorConditionMode::If);
    EXPECT_EQ(c.parameters[0].type, AnimatorControllerParameterType::Bool);
    EXPECT_FLOAT_EQ(c.layers[0].transitions[0].duration, 0.25f);
    // A state without clip data keeps a null clip; "On" gets one built from its inline data.
    EXPECT_EQ(c.layers[0].states[0].clip, nullptr);
    ASSERT_NE(c.layers[0].states[1].clip, nullptr);
    // The clip has no frames, so its length comes from the stored value.
    EXPECT_FLOAT_EQ(c.layers[0].states[1].clip->Length(), 1.2f);
    EXPECT_EQ(c.layers[0].states[1].clip->events[0].functionName, "PlaySFX");
    // Written back, the inline clip survives a round trip.
    AnimatorController copy;
    // Read into a fresh controller, so nothing left over from the first read can hide a field that
    // was not written.
    ASSERT_TRUE(ReadJson(WriteJson(c), "copy.json", copy));
    ASSERT_NE(copy.layers[0].states[1].clip, nullptr);
    EXPECT_EQ(copy.layers[0].states[1].clip->events[0].functionName, "PlaySFX");
}

// The file lists the event at 1.5 s before the one at 0.5 s, so the order checked below has to
// come from the reader.
TEST(AnimationClipData, ReadsEventsTracksAndCurves)
{
    AnimationClip clip;
    const char* text = R"({"frameRate": 10, "loop": false, "length": 2,
        "events": [{"time": 1.5, "functionName": "EndRound"}, {"time": 0.5, "functionName": "ColliderOn", "intParameter": 3}],
        "tracks": [{"property": "alpha", "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                                          {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}}]})";
    ScopedLogCapture log;
    ASSERT_TRUE(ReadJson(text, "clip.asset.json", clip));
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(clip.loop);
    EXPECT_FLOAT_EQ(clip.Length(), 2);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].functionName, "ColliderOn"); // kept in time order
    EXPECT_EQ(clip.events[0].intParameter, 3);
    // Keys at (0, 0) and (1, 1) with tangents of 1 form a straight line, hence 0.5 at 0.5.
    EXPECT_FLOAT_EQ(clip.tracks[0].curve.Evaluate(0.5f), 0.5f);
}

TEST_F(AnimatorFixture, EventsAtBothEndsOfALoopFireOncePerPass)
{
    // A 1.2 s spin with events at its start and its end, stepped in 0.1 s frames: pass boundaries fall on
    // sums that float rounding puts a hair either side of 1.2 × n.
    auto spin = std::make_shared<AnimationClip>();
    spin->length = 1.2f;
    spin->events = {{0.0f, "Pong"}, {1.2f, "Ping", 7}};
    auto rope = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.states.push_back(State("Spin", spin));
    rope->layers.push_back(std::move(layer));
    // Replaces the fixture's controller. The new layer names no default state, and playback still
    // begins in Spin, its sole state.
    animator->controller = rope;
    auto* sink = object->AddComponent<EventSink>();
    runner.Frames(125); // the first frame has no time: 12.4 s of playback
    int starts = 0, ends = 0;
    for (auto& c : sink->calls)
        (c == "Pong" ? starts : ends)++;
    // 12.4 s holds ten full passes of 1.2 s and 0.4 s more: ten ends, and eleven starts because
    // the first pass counts as well.
    EXPECT_EQ(ends, 10);
    EXPECT_EQ(starts, 11);
    EXPECT_EQ(sink->calls.front(), "Pong");
}

// A track whose property the animator knows is written to the object; one it does not know can
// still be read by name.
TEST_F(AnimatorFixture, FloatTracksDriveKnownPropertiesAndStayReadable)
{
    auto& walk = controller->layers[0].states[1].clip;
    walk->tracks.push_back({"color.a", Curve::Linear(0, 1, 1, 0)});
    walk->tracks.push_back({"localPosition.y", Curve::Linear(0, 0, 1, 2)});
    // No property goes by this name, so its value is reachable through GetTrackValue alone.
    walk->tracks.push_back({"Glow", Curve::Constant(0, 1, 0.25f)});
    runner.Frames(1);
    animator->Play("Walk", 0, 0.5f);
    animator->SetFloat("Speed", 1); // stays in Walk
    runner.Frames(1);
    // At 0.6 s the line from 1 to 0 gives 0.4, and the line from 0 to 2 below gives 1.2.
    EXPECT_NEAR(renderer->color.a, 0.4f, 1e-4f); // 0.5 + one 0.1 s frame
    EXPECT_NEAR(object->transform.LocalPosition().y, 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetTrackValue("Glow"), 0.25f);
    EXPECT_FLOAT_EQ(animator->GetTrackValue("Missing"), 0.0f);
}
