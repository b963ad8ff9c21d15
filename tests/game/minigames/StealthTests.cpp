// The stealth scenes played from their own start: the reeds' shots, screams, searching soldiers and the
// companion; the guard's ready windows from his animation; the office patrol; caught → the scene starts again.
// The scenes' own interaction lists stand in for taps on their hotspots.
#include "MinigameSession.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "framework/actions/ActionList.h"
#include "framework/audio/Sound.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/LocalVariables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/StateHandler.h"
#include "game/journal/CustomJournalData.h"
#include "game/journal/JournalController.h"
#include "game/minigames/MovementBlock.h"
#include "game/minigames/ProximityVolume.h"
#include "game/minigames/ReedEscape.h"
#include "game/minigames/SchoolGroundGuard.h"
#include "game/minigames/SchoolOffice.h"
#include "game/minigames/Soldier_Reeds.h"

#include <cmath>

using namespace MinigameTest;

namespace {

Vask::GVar& Local(const char* label)
{
    Vask::GVar* v = Vask::LocalVariables::GetVariableByLabel(label);
    EXPECT_NE(v, nullptr) << label;
    static Vask::GVar none;
    return v ? *v : none;
}

/// Runs one of the scene's interaction lists, as a tap on its hotspot does.
void RunList(Session& s, const char* name)
{
    Engine::Object* o = s.world.Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<Vask::ActionList>()->Interact();
}

/// A tap on a world point of these scenes (camera at the origin, 100 pixels per unit).
void TapWorld(Session& s, float x, float y)
{
    s.Tap(640 + 100 * x, 360 + 100 * y);
}
/// Taps count in gameplay only: waits out the scene's opening fade.
void UntilGameplay(Session& s)
{
    ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 300));
}
// Hotspot centres of the shipped scenes.
constexpr float kReedX[] = {-2.6f, 0.4f, 3.0f};
constexpr float kReedY = -1.9f;

bool PageRevealed(int id)
{
    CustomJournalData* page = JournalController::instance ? JournalController::instance->GetJournalDataById(id) : nullptr;
    return page && page->active;
}

bool FlagOf(Engine::Component* character, const char* flag)
{
    return character->GetObject().GetComponentInChildren<Engine::Animator>(true)->GetBool(flag);
}

/// Records each clip a source starts, in order.
struct ClipLog {
    Engine::AudioSource* source;
    std::vector<std::string> started;
    const Engine::AudioClip* lastClip = nullptr;
    bool wasPlaying = false;
    void Poll()
    {
        bool playing = source->IsPlaying();
        const Engine::AudioClip* clip = source->GetClip().get();
        if (playing && (!wasPlaying || clip != lastClip))
            started.push_back(clip ? clip->name : "");
        wasPlaying = playing;
        lastClip = clip;
    }
};

} // namespace

TEST(Reeds, ShotsFollowTheFirstScreamsAndLightTheSky)
{
    Session s("Reeds", {"ReedsFastCycle"});
    auto* escape = s.world.FindObjectOfType<ReedEscape>();
    ASSERT_NE(escape, nullptr);
    EXPECT_FLOAT_EQ(escape->cycle, 1.0f);
    ClipLog clips{escape->GetObject().GetComponent<Engine::AudioSource>()};
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    float brightest = 0;
    int flashes = 0;
    bool lit = false;
    s.RunUntil([&] { return clips.started.size() >= 10; }, 60 * 60, [&] {
        clips.Poll();
        Engine::Color c = camera->backgroundColor;
        brightest = std::max(brightest, c.r);
        if (!lit && c.r > 0.8f)
            ++flashes;
        lit = c.r > 0.8f;
    });
    // Three screams, one per cycle before that cycle's shot; then shots only.
    ASSERT_GE(clips.started.size(), 10u);
    auto isShot = [](const std::string& n) { return n == "sounds/bang" || n == "sounds/gunshot_far"; };
    EXPECT_EQ(clips.started[0], "sounds/scream_0");
    EXPECT_TRUE(isShot(clips.started[1])) << clips.started[1];
    EXPECT_EQ(clips.started[2], "sounds/scream_1");
    EXPECT_TRUE(isShot(clips.started[3])) << clips.started[3];
    EXPECT_EQ(clips.started[4], "sounds/scream_2");
    for (size_t i = 5; i < clips.started.size(); ++i)
        EXPECT_TRUE(isShot(clips.started[i])) << i << " " << clips.started[i];
    EXPECT_EQ(escape->screamCount, 3);
    // Each shot flashes the sky to the bright colour and back to the night.
    EXPECT_NEAR(brightest, 0.9f, 0.02f);
    EXPECT_GE(flashes, 6);
    s.RunUntil([&] { return !escape->running || camera->backgroundColor.r < 0.06f; }, 200);
}

TEST(Reeds, SoldiersSearchOnceEachAndTheFamilyHoldsItsBreath)
{
    Session s("Reeds");
    UntilGameplay(s);
    Vask::GVar& searching = Local("Searching");
    auto soldiers = s.world.FindObjectsOfType<Soldier_Reeds>();
    ASSERT_EQ(soldiers.size(), 2u);
    Soldier_Reeds* a = soldiers[0]->num == 1 ? soldiers[0] : soldiers[1];
    Soldier_Reeds* b = a == soldiers[0] ? soldiers[1] : soldiers[0];
    Vask::Player* herman = Vask::KickStarter::player();
    auto* mom = s.world.FindObjectOfType<Vask::NPC>();
    ASSERT_TRUE(herman && mom);

    // A tap on the first reed walks Herman there, which wakes soldier A: five seconds of searching.
    const float startX = herman->GetTransform().GetPosition().x;
    TapWorld(s, kReedX[0], kReedY);
    ASSERT_TRUE(s.RunUntil([&] { return searching.BooleanValue(); }, 60 * 6));
    EXPECT_GT(herman->GetTransform().GetPosition().x, startX + 0.75f);
    // He stops on the reed's spot, within 1.1 - destinationAccuracy (0.9) of it, not a step short.
    const Engine::Vec3 at = herman->GetTransform().GetPosition(), spot = s.world.Find("Reed1Spot")->transform.GetPosition();
    EXPECT_LT(std::hypot(at.x - spot.x, at.y - spot.y), 0.2f + 0.02f);
    EXPECT_EQ(Local("SoldierAwake").IntegerValue(), 1);
    s.Step(2);
    EXPECT_TRUE(a->anim->GetBool("Searching"));
    EXPECT_FALSE(b->anim->GetBool("Searching"));
    EXPECT_TRUE(FlagOf(herman, "HoldBreath"));
    EXPECT_TRUE(FlagOf(mom, "Gasp"));
    // Five seconds later A stops and everyone breathes again.
    int frames = 2;
    s.RunUntil([&] { return !searching.BooleanValue(); }, 60 * 10, [&] { ++frames; });
    EXPECT_NEAR(frames, 5 * 60, 2);
    s.Step();
    EXPECT_FALSE(a->anim->GetBool("Searching"));
    EXPECT_FALSE(FlagOf(herman, "HoldBreath"));
    EXPECT_FALSE(FlagOf(mom, "Gasp"));
    // The second reed wakes B.
    TapWorld(s, kReedX[1], kReedY);
    ASSERT_TRUE(s.RunUntil([&] { return searching.BooleanValue(); }, 60 * 6));
    s.Step(2);
    EXPECT_TRUE(b->anim->GetBool("Searching"));
    EXPECT_FALSE(a->anim->GetBool("Searching"));
    EXPECT_FALSE(Local("Busted").BooleanValue());
}

TEST(Reeds, OverlappingSearchesEndWithTheLastSoldier)
{
    Session s("Reeds");
    s.Step();
    Vask::GVar& searching = Local("Searching");
    Vask::GVar& awake = Local("SoldierAwake");
    // The scene's lists set the awake number; two soldiers two seconds apart.
    awake.SetValue(1);
    s.Step(120);
    awake.SetValue(2);
    int frames = 0;
    s.RunUntil([&] { return !searching.BooleanValue(); }, 60 * 10, [&] { ++frames; });
    // Soldier B searches 5 s from its start, 3 s after A stopped at 5 s.
    EXPECT_NEAR(frames, 5 * 60, 3);
    s.Step();
    auto soldiers = s.world.FindObjectsOfType<Soldier_Reeds>();
    for (Soldier_Reeds* soldier : soldiers) {
        EXPECT_TRUE(soldier->awoken);
        EXPECT_FALSE(soldier->anim->GetBool("Searching"));
    }
    EXPECT_FALSE(FlagOf(Vask::KickStarter::player(), "HoldBreath"));
    // Each soldier wakes only once.
    awake.SetValue(1);
    s.Step(3);
    EXPECT_FALSE(searching.BooleanValue());
}

TEST(Reeds, MovingWhileTheySearchIsCaughtAndTheSceneStartsAgain)
{
    Session s("Reeds");
    UntilGameplay(s);
    auto* escape = s.world.FindObjectOfType<ReedEscape>();
    Vask::Player* herman = Vask::KickStarter::player();
    TapWorld(s, kReedX[0], kReedY);
    ASSERT_TRUE(s.RunUntil([&] { return Local("Searching").BooleanValue(); }, 60 * 6));
    // A tap on the next reed while they search: caught on the spot.
    ClipLog clips{escape->GetObject().GetComponent<Engine::AudioSource>()};
    const float caughtAt = herman->GetTransform().GetPosition().x;
    TapWorld(s, kReedX[2], kReedY);
    s.Step();
    EXPECT_TRUE(Local("Busted").BooleanValue());
    EXPECT_TRUE(escape->bustedRunning);
    EXPECT_EQ(Local("SoldierAwake").IntegerValue(), 1) << "a caught move wakes nobody";
    // Being caught writes the journal's page on the reeds.
    EXPECT_TRUE(PageRevealed(40));
    // The last shot comes 1.5 s later; Herman has not moved on.
    int frames = 0;
    s.RunUntil([&] { return !clips.started.empty() && clips.started.back() == "sounds/bang"; }, 200, [&] {
        clips.Poll();
        ++frames;
    });
    EXPECT_NEAR(frames, 90, 3);
    EXPECT_NEAR(herman->GetTransform().GetPosition().x, caughtAt, 0.05f);
    // The busted cutscene then reloads the scene: a fresh escape, nobody caught.
    ASSERT_TRUE(s.RunUntil([&] { return s.world.FindObjectOfType<ReedEscape>() != escape && s.world.FindObjectOfType<ReedEscape>(); }, 60 * 10));
    s.Step(2);
    EXPECT_FALSE(Local("Busted").BooleanValue());
    EXPECT_FALSE(Local("Searching").BooleanValue());
    EXPECT_EQ(Local("SoldierAwake").IntegerValue(), 0);
    EXPECT_EQ(s.Scene(), "Reeds");
}

TEST(Reeds, TheCompanionFollowsWhenLeftBehindAndTheBankLeadsOn)
{
    Session s("Reeds");
    s.Step();
    auto* escape = s.world.FindObjectOfType<ReedEscape>();
    Vask::Player* herman = Vask::KickStarter::player();
    EXPECT_FALSE(escape->isFollowing);
    herman->GetTransform().SetPosition({-0.5f, -2.7f, 0});
    s.Step();
    EXPECT_TRUE(escape->isFollowing);
    EXPECT_TRUE(s.log->Contains("Mom Follows Herman"));
    // The follow list sends her after him; once she is within reach, the follow is over.
    auto* mom = s.world.FindObjectOfType<Vask::NPC>();
    const float startX = mom->GetTransform().GetPosition().x;
    ASSERT_TRUE(s.RunUntil([&] { return !escape->isFollowing; }, 60 * 6));
    EXPECT_GT(mom->GetTransform().GetPosition().x, startX + 1.0f);
    EXPECT_LT(std::fabs(mom->GetTransform().GetPosition().x - herman->GetTransform().GetPosition().x), 3.0f);

    // The river bank, tapped while nobody searches, leads on.
    UntilGameplay(s);
    TapWorld(s, 5.7f, -1.9f);
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "SchoolGrounds"; }, 60 * 10)) << s.Scene();
    EXPECT_TRUE(Vask::GlobalVariables::GetVariableByLabel("Reeds_Cleared")->BooleanValue());
}

TEST(Reeds, TheRiverGrowsLouderNearby)
{
    Session s("Reeds");
    s.Step();
    auto* proximity = s.world.FindObjectOfType<ProximityVolume>();
    ASSERT_NE(proximity, nullptr);
    Vask::Sound* river = proximity->AS.Get();
    ASSERT_NE(river, nullptr);
    Engine::Vec3 at = proximity->GetTransform().GetPosition();
    Vask::Player* herman = Vask::KickStarter::player();
    struct Case {
        float distance;
        float relative;
    };
    // 1 − d² × 0.2; beyond √5 it is below 0 and the source plays silently.
    for (const Case& c : {Case{0, 1}, Case{1, 0.8f}, Case{2, 0.2f}, Case{3, -0.8f}}) {
        herman->GetTransform().SetPosition({at.x + c.distance, at.y, 0});
        s.Step();
        EXPECT_NEAR(proximity->distance, c.distance, 1e-4) << c.distance;
        EXPECT_NEAR(river->relativeVolume, c.relative, 1e-4) << c.distance;
        float expected = std::clamp(c.relative, 0.0f, 1.0f) * 0.9f;
        EXPECT_NEAR(river->GetObject().GetComponent<Engine::AudioSource>()->GetVolume(), expected, 1e-3) << c.distance;
    }
}

TEST(Reeds, MistypedLabelsAndRangesAreReported)
{
    std::string overlay = WriteTempOverlay("bad_reeds.json", R"({"overrides": {
        "Reeds/Escape.ReedEscape.searchVarString": "Seraching",
        "Reeds/SoldierA.Soldier_Reeds.awakeVarString": "",
        "Reeds/River.ProximityVolume.distMultiplier": 0}})");
    Session s("Reeds", {overlay});
    s.Step();
    EXPECT_TRUE(s.log->Contains("no local variable labelled \"Seraching\" (searchVarString)"));
    EXPECT_TRUE(s.log->Contains("no local variable labelled \"\" (awakeVarString)"));
    EXPECT_TRUE(s.log->Contains("distMultiplier 0"));
    EXPECT_FALSE(s.world.FindObjectOfType<ReedEscape>()->IsEnabled());
    // The rest of the scene still plays and can be left.
    RunList(s, "RiverBankUse");
    EXPECT_TRUE(s.RunUntil([&] { return s.Scene() == "SchoolGrounds"; }, 600)) << s.Scene();
}

TEST(SchoolGrounds, TheGuardIsReadyInTheWindowsOfHisLook)
{
    Session s("SchoolGrounds");
    auto* guard = s.world.FindObjectOfType<SchoolGroundGuard>();
    ASSERT_NE(guard, nullptr);
    Vask::GVar& ready = Local("GuardReady");
    // Frames at which "TalkingReady" and the ready variable switch on and off.
    std::vector<int> talkingOn, readyOn, readyOff;
    bool talking = false, wasReady = false;
    s.RunUntil([&] { return readyOff.size() >= 3; }, 60 * 12, [&] {
        bool t = guard->anim->GetBool("TalkingReady"), r = ready.BooleanValue();
        if (t && !talking)
            talkingOn.push_back(s.frame);
        if (r && !wasReady)
            readyOn.push_back(s.frame);
        if (!r && wasReady)
            readyOff.push_back(s.frame);
        talking = t;
        wasReady = r;
    });
    // Entering the school grounds writes its journal page.
    EXPECT_TRUE(PageRevealed(50));
    ASSERT_GE(talkingOn.size(), 3u);
    ASSERT_GE(readyOn.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Ready 0.2 s into the look; the check 1.5 s after it turns him back (unready again) when nobody is out.
        EXPECT_NEAR(readyOn[i] - talkingOn[i], 0.2f * 60, 2) << i;
        EXPECT_NEAR(readyOff[i] - talkingOn[i], 1.5f * 60, 2) << i;
    }
    // A loop is the start delay (1 s) and the interval (1.5 s).
    EXPECT_NEAR(talkingOn[1] - talkingOn[0], 2.5f * 60, 2);
    EXPECT_FALSE(guard->cutsceneRunning);
}

TEST(SchoolGrounds, CrossingWhileHeLooksIsCaughtAndCrossingWhileHeTalksIsNot)
{
    Session s("SchoolGrounds");
    auto* guard = s.world.FindObjectOfType<SchoolGroundGuard>();
    // Cross right after he turns back to his friend: the 1.2 s crossing ends long before the next check.
    ASSERT_TRUE(s.RunUntil([&] { return guard->anim->GetBool("TalkingReady"); }, 200));
    ASSERT_TRUE(s.RunUntil([&] { return !guard->anim->GetBool("TalkingReady"); }, 200));
    TapWorld(s, -2.9f, -1.3f);
    s.Step(2);
    EXPECT_TRUE(Local("Exposed").BooleanValue());
    ASSERT_TRUE(s.RunUntil([&] { return !Local("Exposed").BooleanValue(); }, 60 * 3));
    s.Step(60 * 3);
    EXPECT_FALSE(guard->cutsceneRunning);
    // Cross one second into his look: still out in the open at the check.
    ASSERT_TRUE(s.RunUntil([&] { return guard->anim->GetBool("TalkingReady"); }, 200));
    s.Step(55);
    TapWorld(s, -0.6f, -2.2f);
    ASSERT_TRUE(s.RunUntil([&] { return guard->cutsceneRunning; }, 60));
    EXPECT_TRUE(Local("Exposed").BooleanValue());
    EXPECT_TRUE(Local("GuardReady").BooleanValue());
    ASSERT_TRUE(s.RunUntil([&] { return s.world.FindObjectOfType<SchoolGroundGuard>() != guard && s.world.FindObjectOfType<SchoolGroundGuard>(); }, 60 * 10));
    EXPECT_EQ(s.Scene(), "SchoolGrounds");
}

TEST(SchoolOffice, TheOfficerCatchesWhomHeFaces)
{
    Session s("SchoolOffice");
    auto* office = s.world.FindObjectOfType<SchoolOffice>();
    ASSERT_NE(office, nullptr);
    Vask::GVar& direction = Local("OfficerDirection");
    Vask::GVar& officerPos = Local("OfficerPos");
    // Facing right along his patrol, the player behind him at 0 is safe; hide behind the desk before he turns.
    s.Step(60);
    EXPECT_EQ(direction.IntegerValue(), 1);
    EXPECT_FALSE(office->running);
    RunList(s, "DeskHide");
    ASSERT_TRUE(s.RunUntil([&] { return direction.IntegerValue() == 2 && officerPos.IntegerValue() == 4; }, 60 * 8));
    EXPECT_FALSE(office->running) << "hidden";
    // Facing left at 4: out of hiding at 5 is behind him; at 4 he sees the player.
    RunList(s, "Tile5");
    s.Step(20);
    EXPECT_FALSE(office->running);
    RunList(s, "Tile4");
    s.Step();
    EXPECT_TRUE(office->running);
    EXPECT_TRUE(s.log->Contains("Busted"));
    ASSERT_TRUE(s.RunUntil([&] { return s.world.FindObjectOfType<SchoolOffice>() != office && s.world.FindObjectOfType<SchoolOffice>(); }, 60 * 10));
    s.Step();
    EXPECT_EQ(Local("HermanPos").IntegerValue(), 0);
}

TEST(SchoolOffice, TheDoorIsReachedWhileTheOfficerIsDown)
{
    Session s("SchoolOffice");
    auto* office = s.world.FindObjectOfType<SchoolOffice>();
    Vask::GVar& down = Local("OfficerDown");
    s.Step(30);
    // The wardrobe along the back wall: Herman walks over and pushes it, and the officer is down for 3 s.
    TapWorld(s, 4.4f, 0.0f);
    ASSERT_TRUE(s.RunUntil([&] { return down.BooleanValue(); }, 60 * 8));
    EXPECT_EQ(Local("OfficerDirection").IntegerValue(), 1);
    // Out to the door meanwhile; he turns round while down and sees nobody.
    UntilGameplay(s);
    TapWorld(s, 6.0f, -1.2f);
    s.Step();
    EXPECT_EQ(Local("HermanPos").IntegerValue(), 6);
    ASSERT_TRUE(s.RunUntil([&] { return Vask::GlobalVariables::GetVariableByLabel("School_Cleared")->BooleanValue(); }, 60 * 4));
    EXPECT_FALSE(office->running);
}

TEST(Reeds, TapsOnButtonsDoNotWalkAndOtherLocksStay)
{
    Session s("Reeds");
    s.Step();
    // An on-screen button in the lower left corner (100 × 100 pixels).
    Engine::Object* canvas = s.world.CreateObject("TestCanvas");
    canvas->AddComponent<Engine::UI::RectTransform>()->Stretch();
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::Object* button = s.world.CreateObject("TestButton");
    button->SetParent(canvas, false);
    auto* rect = button->AddComponent<Engine::UI::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {100, 100};
    button->AddComponent<Engine::UI::Image>();
    button->AddComponent<Engine::UI::Button>();
    s.Step();
    Vask::StateHandler* state = Vask::KickStarter::stateHandler();
    ASSERT_NE(state, nullptr);
    auto* block = s.world.FindObjectOfType<MovementBlock>();
    ASSERT_NE(block, nullptr);

    struct Frame {
        bool isHit, movementOff, interactionOff;
    };
    auto now = [&] { return Frame{block->isHit, state->MovementIsOff(), !state->CanInteract()}; };
    auto expect = [&](Frame f, const char* when) {
        Frame n = now();
        EXPECT_EQ(n.isHit, f.isHit) << when;
        EXPECT_EQ(n.movementOff, f.movementOff) << when;
        EXPECT_EQ(n.interactionOff, f.interactionOff) << when;
    };
    // A finger held on the button switches both off; lifted, both come back.
    s.input->Push({.kind = Engine::InputEventKind::TouchBegin, .position = {50, 50}});
    s.Step();
    expect({true, true, true}, "finger on the button");
    s.input->Push({.kind = Engine::InputEventKind::TouchEnd, .position = {50, 50}});
    s.Step(3);
    expect({false, false, false}, "finger lifted");
    // A finger on the scene leaves them on.
    s.Tap(900, 200);
    expect({false, false, false}, "tap on the scene");
    // Movement locked by a list stays locked: the block only undoes its own switch.
    state->SetMovementSystem(false);
    s.Step(2);
    expect({false, true, false}, "locked by a list");
    s.input->Push({.kind = Engine::InputEventKind::TouchBegin, .position = {50, 50}});
    s.Step();
    s.input->Push({.kind = Engine::InputEventKind::TouchEnd, .position = {50, 50}});
    s.Step(3);
    expect({false, true, false}, "after a tap on the button");
    state->SetMovementSystem(true);
}

TEST(Stealth, TheNightIsPlayedThroughByTapsFromTheReedsToTheEnding)
{
    Session s("Reeds");
    UntilGameplay(s);
    // The river bank while nobody searches.
    TapWorld(s, 5.7f, -1.9f);
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "SchoolGrounds"; }, 60 * 10)) << s.Scene();
    UntilGameplay(s);
    // Each crossing starts as the guard turns back to his friend, so nobody is out at his next look.
    auto* guard = s.world.FindObjectOfType<SchoolGroundGuard>();
    ASSERT_NE(guard, nullptr);
    struct Cover {
        float x, y;
    };
    for (Cover c : {Cover{-2.9f, -1.3f}, Cover{-0.6f, -2.2f}, Cover{0.0f, -0.8f}}) {
        ASSERT_TRUE(s.RunUntil([&] { return guard->anim->GetBool("TalkingReady"); }, 300));
        ASSERT_TRUE(s.RunUntil([&] { return !guard->anim->GetBool("TalkingReady"); }, 300));
        TapWorld(s, c.x, c.y);
        if (c.x == 0.0f)
            break;
        ASSERT_TRUE(s.RunUntil([&] { return !Local("Exposed").BooleanValue(); }, 300));
        EXPECT_FALSE(guard->cutsceneRunning);
    }
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "SchoolOffice"; }, 60 * 5)) << s.Scene();
    // The wardrobe downs the officer; the door is reached meanwhile.
    s.Step();
    TapWorld(s, 4.4f, 0.0f);
    ASSERT_TRUE(s.RunUntil([&] { return Local("OfficerDown").BooleanValue(); }, 60 * 8));
    UntilGameplay(s);
    TapWorld(s, 6.0f, -1.2f);
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ending"; }, 60 * 6)) << s.Scene();
    for (const char* cleared : {"Reeds_Cleared", "School_Cleared"})
        EXPECT_TRUE(Vask::GlobalVariables::GetVariableByLabel(cleared)->BooleanValue()) << cleared;
}
