#include "game/minigames/Rope.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/audio/Sound.h"
#include "framework/core/VaskDebug.h"
#include "game/minigames/MinigameSupport.h"
#include "game/minigames/SkippingGameController.h"

#include <cmath>
#include <set>

void Rope::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("skippingGameCtrl", skippingGameCtrl);
    v.Field("col", col);
    v.Field("spriteR", spriteR);
    v.Field("anim", anim);
    v.Field("ropeSFX", ropeSFX);
    v.Field("sound", sound);
    v.Field("difficultyList", difficultyList);
    v.Field("hitRope", hitRope);
}

void Rope::Start()
{
    sound = GetObject().GetComponent<Vask::Sound>();
    col = GetObject().GetComponent<Engine::Collider2D>();
    if (!spriteR)
        spriteR = GetObject().GetComponent<Engine::SpriteRenderer>();
    if (!anim)
        anim = GetObject().GetComponent<Engine::Animator>();
    currentIndex = difficultyList.empty() ? -1 : 0;
    // The trigger belongs to the animation's window under the feet; a rope at rest touches nobody.
    ColliderOff();
    CheckAuthoredData();
}

void Rope::CheckAuthoredData()
{
    const std::string where = "Rope on \"" + GetObject().name + "\": ";
    if (difficultyList.empty())
        Vask::VaskDebug::LogError(where + "difficultyList is empty; the rope keeps its speed and no level takes over", &GetObject());
    for (size_t i = 0; i < difficultyList.size(); ++i) {
        if (difficultyList[i].patternList.empty())
            Vask::VaskDebug::LogError(where + "difficultyList[" + std::to_string(i) + "] has no patterns; the rope keeps its speed on that level",
                                      &GetObject());
        if (i > 0 && difficultyList[i].threshold < difficultyList[i - 1].threshold)
            Vask::VaskDebug::LogWarning(where + "difficultyList[" + std::to_string(i) + "].threshold " + std::to_string(difficultyList[i].threshold) +
                                            " is below the level before it; levels take over in list order",
                                        &GetObject());
    }
    std::set<std::string> events;
    if (Engine::Animator* a = anim.Get(); a && a->controller)
        for (const auto& layer : a->controller->layers)
            for (const auto& state : layer.states)
                if (state.clip)
                    for (const auto& e : state.clip->events)
                        events.insert(e.functionName);
    std::string missing;
    for (const char* name : {"ChangeLayerToBack", "ChangeLayerToFront", "ColliderOn", "ColliderOff", "PlaySFX", "EndRound"})
        if (!events.count(name))
            missing += std::string(missing.empty() ? "" : ", ") + name;
    if (!missing.empty())
        Vask::VaskDebug::LogWarning(where + "the rope's animation has no event for " + missing, &GetObject());
    // Without the end-of-round event no round would ever score, so the game could not be won.
    endsRoundsItself = !events.count("EndRound");
    if (endsRoundsItself)
        Vask::VaskDebug::LogWarning(where + "rounds end at each pass of the spin animation instead", &GetObject());
}

void Rope::Update()
{
    if (!endsRoundsItself)
        return;
    Engine::Animator* a = anim.Get();
    if (!a || !a->GetBool("Active")) {
        lastPass = 0;
        return;
    }
    Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    if (!info.loop)
        return;
    const int pass = static_cast<int>(std::floor(info.normalizedTime));
    for (; lastPass < pass; ++lastPass)
        EndRound();
}

SkippingGameDifficulty* Rope::Current()
{
    return currentIndex >= 0 && currentIndex < static_cast<int>(difficultyList.size()) ? &difficultyList[static_cast<size_t>(currentIndex)] : nullptr;
}

void Rope::OnTriggerEnter2D(Engine::Collider2D& other)
{
    SkippingGameController* ctrl = skippingGameCtrl.Get();
    // Only the jumper's own colliders count; props or a popup passing through do not.
    if (!ctrl || !ctrl->IsJumper(other.GetObject()))
        return;
    if (hitRope)
        return;
    hitRope = true;
    ctrl->Hit();
}

void Rope::ChangeLayerToFront()
{
    if (Engine::SpriteRenderer* s = spriteR.Get())
        s->sortingOrder = 1;
}

void Rope::ChangeLayerToBack()
{
    if (Engine::SpriteRenderer* s = spriteR.Get())
        s->sortingOrder = -1;
}

void Rope::ColliderOn()
{
    if (Engine::Collider2D* c = col.Get())
        c->SetEnabled(true);
}

void Rope::ColliderOff()
{
    if (Engine::Collider2D* c = col.Get())
        c->SetEnabled(false);
}

void Rope::PlaySFX()
{
    PlayClipOnce(sound.Get(), ropeSFX);
}

void Rope::EndRound()
{
    SkippingGameController* ctrl = skippingGameCtrl.Get();
    if (!ctrl || ctrl->IsFinished())
        return;
    // 1. Score: a clean revolution counts
    if (!hitRope)
        ++ctrl->score;
    // 2. Goal
    if (ctrl->score >= ctrl->goalScore)
        ctrl->ShowResult();
    // 3. Level
    CheckDifficulty();
    // 4. Next speed
    CheckPattern();
    // 5. A new revolution
    hitRope = false;
}

void Rope::ChangeSpeed(float amount)
{
    if (Engine::Animator* a = anim.Get())
        a->speed = amount;
}

void Rope::StartSpin()
{
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Active", true);
}

void Rope::StopSpin()
{
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Active", false);
}

void Rope::CheckDifficulty()
{
    SkippingGameController* ctrl = skippingGameCtrl.Get();
    SkippingGameDifficulty* old = Current();
    if (!ctrl || !old)
        return;
    for (size_t i = 0; i < difficultyList.size(); ++i) {
        SkippingGameDifficulty& d = difficultyList[i];
        if (static_cast<int>(i) == currentIndex || d.cleared || d.threshold > ctrl->score)
            continue;
        old->cleared = true;
        currentIndex = static_cast<int>(i);
        if (!d.warningCommentKey.empty())
            ctrl->CreatePopup(d.warningCommentKey);
        return;
    }
}

void Rope::CheckPattern()
{
    SkippingGameDifficulty* d = Current();
    if (!d)
        return;
    if (const SkippingGamePattern* p = d->Choose())
        ChangeSpeed(p->speed);
}
