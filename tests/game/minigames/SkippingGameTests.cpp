// The skipping-rope game played in the shipped JumpRope scene: countdown, jumps over the real rope (physics
// bodies and the rope's trigger at the fixed step), lives, score, levels, the result and where it leads.
#include "MinigameSession.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeColliders2D.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "framework/core/KickStarter.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "game/minigames/Rope.h"
#include "game/minigames/SkippingGameController.h"
#include "game/minigames/SkippingGameDifficulty.h"
#include "game/minigames/SkippingPopupText.h"

#include <cmath>
#include <set>

using namespace MinigameTest;

namespace {

// Screen centres of the scene's buttons (pixels, origin bottom-left).
constexpr float kJumpX = 1160, kJumpY = 120;
constexpr float kResultX = 640, kResultY = 270;
// The rope's trigger is on from 0.55 s to 0.75 s of its 1.2 s turn (at speed 1).
constexpr float kWindowOpens = 0.55f;

std::string UiText(const char* key) { return Vask::LocalisationTables::GetText(key, "UI"); }

/// Plays the rope game like a steady player: taps once per turn so that the jump has left the ground a little
/// before the trigger opens, except on the turns it is told to miss.
struct JumpBot {
    Session& s;
    std::set<int> missTurns;
    int lastTurnTapped = -1;
    int turnsSeen = 0;

    Rope* rope() const { return s.world.FindObjectOfType<Rope>(); }
    SkippingGameController* game() const { return s.world.FindObjectOfType<SkippingGameController>(); }

    /// Call before each frame.
    void Act()
    {
        Rope* r = rope();
        SkippingGameController* g = game();
        if (!r || !g || !r->anim || g->IsFinished())
            return;
        Engine::Animator& a = *r->anim.Get();
        Engine::AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
        if (!info.IsName("Spin"))
            return;
        const int turn = static_cast<int>(std::floor(info.normalizedTime)) + 1;
        turnsSeen = std::max(turnsSeen, turn);
        const float clipTime = (info.normalizedTime - std::floor(info.normalizedTime)) * info.length;
        const float speed = a.speed;
        const float untilWindow = (kWindowOpens - clipTime) / speed;
        // The click lands two frames after the finger goes down; the feet clear the trigger 0.06 s into a jump.
        const float lead = untilWindow - 2 * kFrame;
        Engine::Rigidbody2D* body = g->jumpingCharacter->GetComponent<Engine::Rigidbody2D>();
        const bool grounded = std::fabs(body->velocity.y) < 0.15f;
        if (turn == lastTurnTapped || missTurns.count(turn) || lead > 0.16f || lead < 0.07f || !grounded)
            return;
        lastTurnTapped = turn;
        s.Tap(kJumpX, kJumpY);
    }
};

} // namespace

TEST(SkippingGame, TheBagAndTheJournalButtonsAreHiddenForTheGame)
{
    Session s("JumpRope");
    s.Step(3);
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    ASSERT_NE(menus, nullptr);
    for (const char* button : {"Open", "OpenJournal"}) {
        Vask::MenuElement* element = menus->GetElementWithName("Inventory", button);
        ASSERT_NE(element, nullptr) << button;
        EXPECT_FALSE(element->isVisible) << button;
    }
}

TEST(SkippingGame, CountdownThenTheRopeSpinsAndATapDuringItJumps)
{
    Session s("JumpRope");
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    ASSERT_NE(g, nullptr);
    // The scene's start pressed the main button once: the countdown runs with the companion's remark.
    EXPECT_TRUE(g->started);
    EXPECT_EQ(g->currentHealth, 5);
    EXPECT_FALSE(g->resultPanel->ActiveSelf());
    std::vector<SkippingPopupText*> rants = s.world.FindObjectsOfType<SkippingPopupText>();
    ASSERT_EQ(rants.size(), 1u);
    EXPECT_TRUE(rants[0]->key == "SKIPPINGRANT_0" || rants[0]->key == "SKIPPINGRANT_1") << rants[0]->key;
    EXPECT_TRUE(rants[0]->GetObject().IsChildOf(g->hermanParent.Get()));
    s.Step();
    Engine::Color c = rants[0]->text->color;
    EXPECT_NEAR(c.r * 255, 235, 0.01);
    EXPECT_NEAR(c.g * 255, 134, 0.01);
    EXPECT_NEAR(c.b * 255, 45, 0.01);
    EXPECT_EQ(rants[0]->text->text, Vask::LocalisationTables::GetText(rants[0]->key, "MAIN"));

    // "3" for the first frame, then the whole seconds left, then the start word for half a second.
    std::vector<std::string> shown{"3"};
    Engine::UI::Text* countdown = g->countdownText.Get();
    ASSERT_TRUE(s.RunUntil([&] { return g->rope->anim->GetBool("Active"); }, 400, [&] {
        if (shown.back() != countdown->text)
            shown.push_back(countdown->text);
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0", UiText("UI_START")}));
    EXPECT_NEAR(s.frame, 1 + 3.5f * 60, 2);
    EXPECT_EQ(countdown->text, "");
    // The remark removed itself after its 2 seconds.
    EXPECT_TRUE(s.world.FindObjectsOfType<SkippingPopupText>().empty());

    // A second session: a tap during the countdown jumps at once.
    Session t("JumpRope");
    t.Step(30);
    auto* body = t.world.FindObjectOfType<SkippingGameController>()->jumpingCharacter->GetComponent<Engine::Rigidbody2D>();
    EXPECT_LT(std::fabs(body->velocity.y), 0.15f);
    t.Tap(kJumpX, kJumpY);
    t.Step();
    EXPECT_GT(body->velocity.y, 3.0f);
    // Taps in the air are ignored: the upward speed only falls.
    float before = body->velocity.y;
    t.Tap(kJumpX, kJumpY);
    t.Step();
    EXPECT_LT(body->velocity.y, before);
}

TEST(SkippingGame, CleanTurnsWinAndLeadToTheRanch)
{
    Session s("JumpRope", {"JumpRopeShort"});
    JumpBot bot{s};
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 20, [&] { bot.Act(); }));
    EXPECT_EQ(g->goalScore, 3);
    EXPECT_EQ(g->score, 3);
    EXPECT_EQ(g->currentHealth, 5);
    EXPECT_EQ(bot.turnsSeen, 3);
    EXPECT_TRUE(g->Succeeded());
    s.Step();
    EXPECT_TRUE(g->resultPanel->ActiveSelf());
    EXPECT_EQ(g->resultText->text, UiText("UI_SUCESS"));
    EXPECT_FALSE(g->rope->anim->GetBool("Active"));
    EXPECT_EQ(g->scoreText->text, UiText("UI_SCORE") + " : 3/3");
    EXPECT_EQ(g->healthText->text, UiText("UI_HEALTH") + " : 5");

    // Taps on the jump button after the result change nothing; the result button leads on.
    s.Tap(kJumpX, kJumpY);
    s.Step(5);
    EXPECT_EQ(g->score, 3);
    s.Tap(kResultX, kResultY);
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch"; }, 300)) << s.Scene();
    Vask::GVar* cleared = Vask::GlobalVariables::GetVariableByLabel("Phase1_JumpRope_Cleared");
    ASSERT_NE(cleared, nullptr);
    EXPECT_TRUE(cleared->BooleanValue());
}

TEST(SkippingGame, NoJumpsLoseAllLivesAndTheResultReplaysTheGame)
{
    Session s("JumpRope");
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    std::vector<int> lives;
    ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 20, [&] {
        if (lives.empty() || lives.back() != g->currentHealth)
            lives.push_back(g->currentHealth);
    }));
    // One life per turn, each turn scoring nothing, and no life below 0.
    EXPECT_EQ(lives, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(g->currentHealth, 0);
    EXPECT_EQ(g->score, 0);
    EXPECT_FALSE(g->Succeeded());
    s.Step(200);
    EXPECT_EQ(g->currentHealth, 0);
    EXPECT_EQ(g->resultText->text, UiText("UI_FAIL"));
    EXPECT_TRUE(g->jumpingCharacter->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    s.Tap(kResultX, kResultY);
    s.Step(3);
    auto* fresh = s.world.FindObjectOfType<SkippingGameController>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, g);
    EXPECT_EQ(s.Scene(), "JumpRope");
    EXPECT_EQ(fresh->currentHealth, 5);
    EXPECT_EQ(fresh->score, 0);
    EXPECT_TRUE(fresh->started);
    EXPECT_FALSE(fresh->resultPanel->ActiveSelf());
    Vask::GVar* cleared = Vask::GlobalVariables::GetVariableByLabel("Phase1_JumpRope_Cleared");
    ASSERT_NE(cleared, nullptr);
    EXPECT_FALSE(cleared->BooleanValue());
}

TEST(SkippingGame, MissedTurnsCostALifeEachAndLevelsRiseAtTheirThresholds)
{
    // The shipped tuning: goal 8, levels at 0, 3 and 6. The player misses turns 2 and 5.
    Session s("JumpRope");
    JumpBot bot{s, {2, 5}};
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    Rope* rope = bot.rope();
    struct Turn {
        int score, lives, level;
    };
    std::vector<Turn> turns;
    std::vector<float> speeds;
    int lastScoreOrHit = -1;
    std::vector<std::string> warnings;
    ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 40, [&] {
        bot.Act();
        for (SkippingPopupText* p : s.world.FindObjectsOfType<SkippingPopupText>())
            if (p->GetObject().IsChildOf(g->parent.Get()) && (warnings.empty() || warnings.back() != p->key))
                warnings.push_back(p->key);
        int key = g->score * 10 + g->currentHealth;
        if (key != lastScoreOrHit && g->rope->anim->GetBool("Active")) {
            lastScoreOrHit = key;
            turns.push_back({g->score, g->currentHealth, rope->CurrentIndex()});
            speeds.push_back(rope->anim->speed);
        }
    }));
    EXPECT_TRUE(g->Succeeded());
    EXPECT_EQ(g->score, 8);
    EXPECT_EQ(g->currentHealth, 3);
    EXPECT_EQ(bot.turnsSeen, 10);
    // Level 1 takes over at the end of the turn that reaches 3, level 2 at 6; earlier levels are cleared.
    std::vector<std::pair<int, int>> levelAtScore;
    for (const Turn& t : turns)
        if (levelAtScore.empty() || levelAtScore.back().second != t.level)
            levelAtScore.push_back({t.score, t.level});
    EXPECT_EQ(levelAtScore, (std::vector<std::pair<int, int>>{{0, 0}, {3, 1}, {6, 2}}));
    EXPECT_TRUE(rope->difficultyList[0].cleared);
    EXPECT_TRUE(rope->difficultyList[1].cleared);
    EXPECT_FALSE(rope->difficultyList[2].cleared);
    // Every turn runs at a speed of its level's patterns.
    for (size_t i = 0; i < turns.size(); ++i) {
        std::set<float> allowed;
        for (const SkippingGamePattern& p : rope->difficultyList[static_cast<size_t>(turns[i].level)].patternList)
            allowed.insert(p.speed);
        EXPECT_TRUE(allowed.count(speeds[i])) << "turn " << i << " speed " << speeds[i];
    }
    // Each level's warning appeared once under the warning parent when it took over.
    EXPECT_EQ(warnings, (std::vector<std::string>{"SKIPPING_WARN_1", "SKIPPING_WARN_2"}));
}

TEST(SkippingGame, TheSameTapsReplayToTheSameFrame)
{
    int score = 0, lives = 0;
    uint64_t hash = 0;
    std::shared_ptr<Engine::InputScript> taps;
    {
        Session s("JumpRope");
        JumpBot bot{s, {3}};
        auto* g = s.world.FindObjectOfType<SkippingGameController>();
        ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 40, [&] { bot.Act(); }));
        s.Step(30);
        score = g->score;
        lives = g->currentHealth;
        hash = s.FrameHash();
        taps = s.Recording();
    }
    EXPECT_EQ(score, 8);
    EXPECT_EQ(lives, 4);
    // One finger down and up per clean turn.
    ASSERT_EQ(taps->Events().size(), 16u);
    Session replay("JumpRope", {}, taps);
    auto* g = replay.world.FindObjectOfType<SkippingGameController>();
    replay.RunUntil([&] { return g->IsFinished(); }, 60 * 40);
    replay.Step(30);
    EXPECT_EQ(g->score, score);
    EXPECT_EQ(g->currentHealth, lives);
    EXPECT_EQ(replay.FrameHash(), hash);
}

TEST(SkippingGame, PatternsAreChosenByWeight)
{
    SkippingGameDifficulty level;
    level.patternList = {{.speed = 1.2f, .probablity = 1}, {.speed = 1.4f, .probablity = 3}};
    struct Case {
        float r;
        float speed;
    };
    // r × 4 falls in [0, 1) for the first pattern and [1, 4] for the second.
    for (const Case& c : {Case{0.0f, 1.2f}, Case{0.2f, 1.2f}, Case{0.25f, 1.4f}, Case{0.9f, 1.4f}, Case{1.0f, 1.4f}}) {
        const SkippingGamePattern* p = level.Choose(c.r);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->speed, c.speed) << "r " << c.r;
    }
    int second = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        second += level.Choose()->speed == 1.4f;
    EXPECT_NEAR(second / double(draws), 0.75, 0.03);
    // All weights 0: nothing is greater than r, so the last pattern is chosen; no patterns: none.
    level.patternList = {{.speed = 1, .probablity = 0}, {.speed = 2, .probablity = 0}};
    EXPECT_FLOAT_EQ(level.Choose(0.5f)->speed, 2.0f);
    level.patternList.clear();
    EXPECT_EQ(level.Choose(0.5f), nullptr);
}

TEST(SkippingGame, TwoLevelsReachedAtOnceTakeOverOneTurnApart)
{
    std::string overlay = WriteTempOverlay("two_levels.json", R"({"overrides": {
        "JumpRope/Rope.Rope.difficultyList": [
            {"threshold": 0, "patternList": [{"speed": 1.0, "probablity": 1}]},
            {"threshold": 1, "warningCommentKey": "SKIPPING_WARN_1", "patternList": [{"speed": 1.1, "probablity": 1}]},
            {"threshold": 1, "warningCommentKey": "SKIPPING_WARN_2", "patternList": [{"speed": 1.2, "probablity": 1}]}]}})");
    Session s("JumpRope", {overlay});
    JumpBot bot{s};
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    Rope* rope = bot.rope();
    std::vector<std::pair<int, int>> scoreAndLevel;
    s.RunUntil([&] { return g->score >= 3; }, 60 * 20, [&] {
        bot.Act();
        std::pair<int, int> now{g->score, rope->CurrentIndex()};
        if (scoreAndLevel.empty() || scoreAndLevel.back() != now)
            scoreAndLevel.push_back(now);
    });
    EXPECT_EQ(scoreAndLevel, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(rope->CurrentIndex(), 2);
    EXPECT_FLOAT_EQ(rope->anim->speed, 1.2f);
}

TEST(SkippingGame, ASecondTouchInTheSameTurnCostsNothing)
{
    // A slow rope keeps the trigger on for a whole second: a late jump leaves it and lands back inside.
    std::string overlay = WriteTempOverlay("slow_rope.json", R"({"overrides": {
        "JumpRope/Rope.Rope.difficultyList": [{"threshold": 0, "patternList": [{"speed": 0.2, "probablity": 1}]}]}})");
    Session s("JumpRope", {overlay});
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    Rope* rope = s.world.FindObjectOfType<Rope>();
    // The first turn runs at the clip's own speed; the slow pattern applies from the second.
    JumpBot bot{s};
    ASSERT_TRUE(s.RunUntil([&] { return g->score == 1; }, 60 * 10, [&] { bot.Act(); }));
    ASSERT_TRUE(s.RunUntil([&] { return rope->hitRope; }, 60 * 10));
    EXPECT_EQ(g->currentHealth, 4);
    Engine::Rigidbody2D* body = g->jumpingCharacter->GetComponent<Engine::Rigidbody2D>();
    s.Tap(kJumpX, kJumpY);
    bool leftTheTrigger = false, backInside = false;
    Engine::Collider2D* feet = g->jumpingCharacter->GetComponent<Engine::Collider2D>();
    s.RunUntil([&] { return !rope->col->IsEnabled() && leftTheTrigger; }, 60 * 5, [&] {
        bool overlapping = rope->col->IsEnabled() && feet->Bounds().Overlaps(rope->col->Bounds());
        leftTheTrigger = leftTheTrigger || (!overlapping && body->velocity.y > 0);
        backInside = backInside || (leftTheTrigger && overlapping);
    });
    EXPECT_TRUE(backInside);
    s.RunUntil([&] { return !rope->hitRope; }, 60 * 10);
    EXPECT_EQ(g->currentHealth, 4);
    EXPECT_EQ(g->score, 1);
}

TEST(SkippingGame, BadTuningIsReportedAndTheGameCanStillBeLeft)
{
    struct Case {
        const char* name;
        const char* overlay;
        const char* message;
    };
    const Case cases[] = {
        {"no levels", R"({"overrides": {"JumpRope/Rope.Rope.difficultyList": []}})", "difficultyList is empty"},
        {"level without patterns",
         R"({"overrides": {"JumpRope/Rope.Rope.difficultyList": [{"threshold": 0, "patternList": []}]}})", "has no patterns"},
        {"levels out of order",
         R"({"overrides": {"JumpRope/Rope.Rope.difficultyList": [{"threshold": 0, "patternList": [{"speed": 1, "probablity": 1}]},
            {"threshold": 4, "patternList": [{"speed": 1, "probablity": 1}]}, {"threshold": 2, "patternList": [{"speed": 1, "probablity": 1}]}]}})",
         "is below the level before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s("JumpRope", {WriteTempOverlay("bad_tuning.json", c.overlay)});
        s.Step();
        EXPECT_TRUE(s.log->Contains(c.message)) << c.message;
        // With no jumps the game is lost after five turns, and the result button replays it.
        auto* g = s.world.FindObjectOfType<SkippingGameController>();
        ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 30));
        EXPECT_EQ(g->currentHealth, 0);
        s.Step();
        s.Tap(kResultX, kResultY);
        s.Step(3);
        EXPECT_NE(s.world.FindObjectOfType<SkippingGameController>(), g);
    }
}

TEST(SkippingGame, ARopeClipWithoutEventsStillEndsItsRounds)
{
    // The rope plays a controller whose spin clip calls nothing: a warning, and each pass of the clip ends a
    // round, so clean turns still score and the game can be won.
    std::string overlay = WriteTempOverlay("mute_rope.json", R"({"overrides": {
        "JumpRope/Game.SkippingGameController.goalScore": 3,
        "JumpRope/Rope.Animator.controller": "animators/RopeWithoutEvents"}})");
    Session s("JumpRope", {overlay}, {}, [](Engine::World& w) {
        w.GetResources().AddFile("animators/RopeWithoutEvents", ".asset.json", R"({"$type": "AnimatorController",
            "parameters": [{"name": "Active", "type": 4}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
                {"name": "Idle", "clipData": {"loop": true, "length": 1.0, "sprites": [{"time": 0, "sprite": "art/rope_2"}]}},
                {"name": "Spin", "clipData": {"loop": true, "length": 1.2, "sprites": [{"time": 0, "sprite": "art/rope_0"}]}}],
             "transitions": [{"from": "Idle", "to": "Spin", "conditions": [{"parameter": "Active", "mode": 1}]},
                             {"from": "Spin", "to": "Idle", "conditions": [{"parameter": "Active", "mode": 2}]}]}]})");
    });
    s.Step();
    EXPECT_TRUE(s.log->Contains("has no event for ChangeLayerToBack, ChangeLayerToFront, ColliderOn, ColliderOff, PlaySFX, EndRound"));
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 20));
    EXPECT_TRUE(g->Succeeded());
    EXPECT_EQ(g->score, 3);
}

TEST(SkippingGame, OnlyTheJumperCountsAsTouchingTheRope)
{
    Session s("JumpRope", {"JumpRopeShort"});
    // A crate dropped on the ground under the rope, inside its trigger.
    Engine::Object* crate = s.world.CreateObject("Crate");
    crate->transform.SetPosition({0.6f, -1.9f, 0});
    crate->AddComponent<Engine::BoxCollider2D>()->size = {0.2f, 0.2f};
    crate->AddComponent<Engine::Rigidbody2D>();
    JumpBot bot{s};
    auto* g = s.world.FindObjectOfType<SkippingGameController>();
    ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 20, [&] { bot.Act(); }));
    EXPECT_TRUE(g->Succeeded());
    EXPECT_EQ(g->currentHealth, 5);
}

TEST(SkippingGame, TheTextsFollowTheLanguage)
{
    struct Case {
        const char* language;
        const char* score;
        const char* lives;
        const char* start;
        const char* failed;
    };
    for (const Case& c : {Case{"EN", "Score : 0/8", "Lives : 5", "Start!", "Failed..."}, Case{"KO", "점수 : 0/8", "목숨 : 5", "시작!", "실패..."}}) {
        SCOPED_TRACE(c.language);
        Session s("JumpRope", {}, {}, {}, c.language);
        auto* g = s.world.FindObjectOfType<SkippingGameController>();
        s.Step();
        EXPECT_EQ(g->scoreText->text, c.score);
        EXPECT_EQ(g->healthText->text, c.lives);
        ASSERT_TRUE(s.RunUntil([&] { return g->countdownText->text == c.start; }, 300));
        ASSERT_TRUE(s.RunUntil([&] { return g->IsFinished(); }, 60 * 20));
        EXPECT_EQ(g->resultText->text, c.failed);
    }
}
