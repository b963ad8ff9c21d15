/*
 * Runs the reed scene: timed screams and gunshots, breath-holding animations, and a companion who
 * follows the player. Update starts a new Cycle whenever running is false, and Cycle keeps that
 * flag raised through its wait, scream, shot and flash, so cycles do not overlap. CheckBusted
 * starts Busted, which raises bustedRunning; a cycle that sees this after its wait ends with
 * running still set, so Update starts no more. Cycle and Busted share PlayGunshot and Flash.
 */
#include "game/minigames/ReedEscape.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/audio/Sound.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/variables/GVar.h"
#include "game/minigames/MinigameSupport.h"

namespace {
void SetCharacterFlag(Engine::Component* character, const char* flag, bool value)
{
    if (!character)
        return;
    // The animator may sit on a child of the character; a character without one is skipped.
    if (Engine::Animator* a = character->GetObject().GetComponentInChildren<Engine::Animator>(true))
        a->SetBool(flag, value);
}
} // namespace

void ReedEscape::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("cycle", cycle);
    v.Field("screamClip", screamClip);
    v.Field("gunshotClip", gunshotClip);
    v.Field("sound", sound);
    v.Field("duration", duration);
    v.Field("normalColor", normalColor);
    v.Field("brightColor", brightColor);
    v.Field("searchVarString", searchVarString);
    v.Field("mom", mom);
    v.Field("followAction", followAction);
    v.Field("minDistance", minDistance);
    v.Field("isFollowing", isFollowing);
    v.Field("running", running);
    v.Field("screamCount", screamCount);
    v.Field("bustedRunning", bustedRunning);
    v.Field("bustedVarString", bustedVarString);
}

void ReedEscape::Start()
{
    if (!sound)
        sound = GetObject().GetComponent<Vask::Sound>();
    searchVar = FindLocalVariable(searchVarString, *this, "searchVarString");
    bustedVar = FindLocalVariable(bustedVarString, *this, "bustedVarString");
    if (cycle <= 0)
        Engine::Log::Warning("ReedEscape: cycle " + std::to_string(cycle) + " is not positive; shots follow each other every frame");
    // Without the search variable the component turns itself off, which stops the cycles and the
    // following as well. A missing busted variable only makes CheckBusted do nothing.
    if (!searchVar)
        SetEnabled(false);
}

void ReedEscape::Update()
{
    // Shots and screams
    if (!running)
        StartRoutine(Cycle(), "Cycle");

    // Holding breath while the soldiers search
    const bool searching = searchVar && searchVar->BooleanValue();
    SetCharacterFlag(Vask::KickStarter::player(), "HoldBreath", searching);
    SetCharacterFlag(mom.Get(), "Gasp", searching);

    // The companion follows
    Vask::Player* player = Vask::KickStarter::player();
    Vask::NPC* companion = mom.Get();
    if (!player || !companion)
        return;
    Engine::Vec3 a = player->GetTransform().GetPosition(), b = companion->GetTransform().GetPosition();
    const float distance = Engine::Vec2{a.x - b.x, a.y - b.y}.Magnitude();
    Vask::Cutscene* follow = followAction.Get();
    // isFollowing keeps the action list from being started again on each frame spent beyond
    // minDistance.
    if (!isFollowing && distance > minDistance) {
        Engine::Log::Info("Mom Follows Herman");
        if (follow)
            follow->Interact();
        isFollowing = true;
    } else if (isFollowing && distance < minDistance) {
        // Coming close is not enough to end the following: the list must also have finished, so a
        // walk still in progress is not started a second time. A missing list or manager counts as
        // finished.
        Vask::ActionListManager* lists = Vask::KickStarter::actionListManager();
        if (!follow || !lists || !lists->IsListRunning(follow))
            isFollowing = false;
    }
}

Engine::Routine ReedEscape::Cycle()
{
    // 1. A random wait around the cycle
    running = true;
    // A cycle of 4 waits between 2 and 6 seconds.
    co_await Engine::WaitSeconds{Engine::Random::Range(0.5f * cycle, 1.5f * cycle)};
    // 2. Caught: the busted sequence fires the last shot. Otherwise one scream while any remain.
    if (bustedRunning)
        co_return;
    // screamCount is the index of the next clip, so the clips play in order and once each: with
    // three clips, the fourth cycle goes straight to the shot. It advances even when there is no
    // Sound to play them.
    if (screamCount < static_cast<int>(screamClip.size())) {
        if (Vask::Sound* s = sound.Get()) {
            s->Play(screamClip[static_cast<size_t>(screamCount)], false);
            // Polled with plain next-frame waits: awaiters holding captures have proved fragile in this compiler.
            Engine::Ref<Vask::Sound> playing(s);
            // The reference is tested again after each wait, because the Sound can be destroyed
            // while the routine is suspended.
            while (playing && playing->IsPlaying())
                co_await Engine::WaitForNextFrame{};
        }
        ++screamCount;
    }
    // 3. A shot lights the sky
    if (!gunshotClip.empty())
        PlayGunshot(static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(gunshotClip.size()))));
    Engine::RoutineHandle flash = StartRoutine(Flash(), "Flash");
    // Waiting here keeps running raised until the flash has ended, so the next cycle's delay
    // counts from then.
    while (flash.IsRunning())
        co_await Engine::WaitForNextFrame{};
    // 4. The next frame starts another cycle
    running = false;
}

void ReedEscape::PlayGunshot(size_t index)
{
    // An index past the end, an empty slot or a missing Sound plays nothing.
    if (Vask::Sound* s = sound.Get(); s && index < gunshotClip.size() && gunshotClip[index])
        s->Play(gunshotClip[index], false);
}

Engine::Routine ReedEscape::Flash()
{
    Vask::MainCamera* main = Vask::KickStarter::mainCamera();
    // The framework's main camera is preferred; the engine's own main camera serves when there is
    // none.
    Engine::Camera* camera = main ? main->GetCamera() : Engine::Camera::Main();
    if (!camera)
        co_return;
    Engine::Ref<Engine::Camera> cam(camera);
    // The first half fades from normal to bright and the second back again. Each lasts about
    // duration seconds, so the whole flash takes about twice that.
    for (int half = 0; half < 2; ++half) {
        const Engine::Color from = half == 0 ? normalColor : brightColor, to = half == 0 ? brightColor : normalColor;
        float t = 0;
        // A duration of 0 skips this loop, and both end colours are then set within the same
        // frame.
        while (t < duration) {
            if (!cam)
                co_return;
            cam->backgroundColor = Engine::Color::Lerp(from, to, duration > 0 ? t / duration : 1.0f);
            co_await Engine::WaitForNextFrame{};
            t += GetWorld().time.deltaTime;
        }
        // The loop stops short of the end colour, so it is set exactly here: with duration 0.1 and
        // frames of 0.04 seconds, the last blend is at 0.8.
        if (cam)
            cam->backgroundColor = to;
    }
}

void ReedEscape::CheckBusted()
{
    // Busted leaves bustedRunning set when it ends, so repeated calls do not fire the sequence
    // again.
    if (!bustedVar || !bustedVar->BooleanValue() || bustedRunning)
        return;
    StartRoutine(Busted(), "Busted");
}

Engine::Routine ReedEscape::Busted()
{
    // Raised before the wait, so that a cycle whose own delay runs out during these 1.5 seconds
    // stops without a scream or shot.
    bustedRunning = true;
    co_await Engine::WaitSeconds{1.5f};
    // The last shot is always the first clip, unlike the random choice in Cycle.
    if (!gunshotClip.empty())
        PlayGunshot(0);
    StartRoutine(Flash(), "Flash");
}
