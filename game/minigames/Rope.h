#pragma once
// The swinging rope of the skipping game. Its revolution animation calls the operations below at fixed points
// of each turn (behind or in front of the jumper, trigger on and off, swish, end of the round); the trigger's
// contacts come from the physics steps, so a run repeats exactly from the same input.
#include "engine/core/Component.h"
#include "game/minigames/SkippingGameDifficulty.h"

#include <memory>
#include <vector>

namespace Engine {
class Animator;
class AudioClip;
class Collider2D;
class SpriteRenderer;
} // namespace Engine

namespace Vask {
class Sound;
}

class SkippingGameController;

class Rope : public Engine::Component {
    ENGINE_TYPE(Rope)
public:
    Engine::Ref<SkippingGameController> skippingGameCtrl;
    /// The rope's trigger; found on this object when the scene starts.
    Engine::Ref<Engine::Collider2D> col;
    Engine::Ref<Engine::SpriteRenderer> spriteR;
    /// The revolution animation (bool "Active" spins it).
    Engine::Ref<Engine::Animator> anim;
    std::shared_ptr<Engine::AudioClip> ropeSFX;
    /// Found on this object when the scene starts.
    Engine::Ref<Vask::Sound> sound;
    /// Levels in order; the first is the current one when the scene starts.
    std::vector<SkippingGameDifficulty> difficultyList;
    /// The rope touched the jumper during the current revolution.
    bool hitRope = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    /// The current level; null when the list is empty.
    SkippingGameDifficulty* Current();
    int CurrentIndex() const { return currentIndex; }

    // Called by the revolution animation.
    void ChangeLayerToFront();
    void ChangeLayerToBack();
    void ColliderOn();
    void ColliderOff();
    /// Plays ropeSFX once.
    void PlaySFX();
    /// Scores a clean revolution, checks the goal, the level and the next speed.
    void EndRound();

    /// Sets the animation's playback speed.
    void ChangeSpeed(float amount);
    void StartSpin();
    void StopSpin();
    /// The first later level not yet cleared whose threshold the score has reached takes over (one per round).
    void CheckDifficulty();
    /// The next round's speed from the current level's patterns.
    void CheckPattern();

    ENGINE_METHODS(Engine::Component, Engine::Method("ChangeLayerToFront", &Rope::ChangeLayerToFront),
                   Engine::Method("ChangeLayerToBack", &Rope::ChangeLayerToBack), Engine::Method("ColliderOn", &Rope::ColliderOn),
                   Engine::Method("ColliderOff", &Rope::ColliderOff), Engine::Method("PlaySFX", &Rope::PlaySFX),
                   Engine::Method("EndRound", &Rope::EndRound), Engine::Method("ChangeSpeed", &Rope::ChangeSpeed),
                   Engine::Method("StartSpin", &Rope::StartSpin), Engine::Method("StopSpin", &Rope::StopSpin))

private:
    void CheckAuthoredData();
    int currentIndex = -1;
    /// Without an "EndRound" event in the spin clip, rounds end at each pass of the clip instead.
    bool endsRoundsItself = false;
    int lastPass = 0;
};
