#pragma once
// The skipping-rope game: one big button starts a countdown and then makes the jumper hop over the rope.
// Clean revolutions score, touches cost lives; the goal wins and moves the story on, no lives left replays.
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class AudioClip;
class ObjectTemplate;
class Rigidbody2D;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Engine

namespace Vask {
class Sound;
}

class Rope;

class SkippingGameController : public Engine::Component {
    ENGINE_TYPE(SkippingGameController)
public:
    /// Carries a 2D physics body and an animator (float "Force", state "Hit").
    Engine::Ref<Engine::Object> jumpingCharacter;
    std::shared_ptr<Engine::AudioClip> jumpSFX;
    /// One is picked at random on each hit.
    std::vector<std::shared_ptr<Engine::AudioClip>> hitSFX;
    /// Size of the jump impulse (kg·units per second).
    float jumpForce = 6.4f;
    /// The jumper's animator, found when the scene starts.
    Engine::Ref<Engine::Animator> anim;
    /// The countdown has been started.
    bool started = false;
    Engine::Ref<Engine::UI::Text> countdownText;
    Engine::Ref<Rope> rope;
    int score = 0;
    int goalScore = 20;
    Engine::Ref<Engine::UI::Text> scoreText;
    int maxHealth = 5;
    int currentHealth = 0;
    Engine::Ref<Engine::UI::Text> healthText;
    Engine::Ref<Engine::Object> resultPanel;
    Engine::Ref<Engine::UI::Text> resultText;
    /// Start, then jump.
    Engine::Ref<Engine::UI::Button> mainButton;
    /// Leaves the result.
    Engine::Ref<Engine::UI::Button> resultButton;
    /// A SkippingPopupText.
    std::shared_ptr<Engine::ObjectTemplate> popupTextTemplate;
    /// Where level warnings appear.
    Engine::Ref<Engine::Object> parent;
    /// Where the companion's remark appears.
    Engine::Ref<Engine::Object> hermanParent;
    /// Found on this object when the scene starts.
    Engine::Ref<Vask::Sound> sound;
    std::shared_ptr<Engine::AudioClip> sucessSFX;
    std::shared_ptr<Engine::AudioClip> failSFX;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    /// The first press starts the countdown; later ones jump.
    void PressMainButton();
    /// Jumps when the jumper is on the ground or at the top of its jump (|vertical speed| < 0.15).
    void Jump();
    /// Starts the countdown again.
    void Spin();
    /// The rope touched the jumper: a sound, the "Hit" state and one life less.
    void Hit();
    /// A popup with a text key of the sheet "MAIN" under `parent`.
    void CreatePopup(const std::string& key);
    /// The companion's remark ("SKIPPINGRANT_0" or "_1") under `hermanParent`, in orange.
    void CreateRantPopup();
    /// Stops the rope and shows success (score reached the goal) or failure.
    void ShowResult();
    /// Leaves the result: a fresh attempt after failure, the next scene after success.
    void Reload();

    /// The result is showing; hits, rounds and taps no longer count.
    bool IsFinished() const { return finished; }
    bool Succeeded() const { return finished && score >= goalScore; }
    /// Whether the object is the jumper or part of it.
    bool IsJumper(const Engine::Object& object) const;

    /// Story variable set by a win, and the scene it moves on to.
    static constexpr const char* clearedVariable = "Phase1_JumpRope_Cleared";
    static constexpr const char* nextScene = "Ranch";

    ENGINE_METHODS(Engine::Component, Engine::Method("PressMainButton", &SkippingGameController::PressMainButton),
                   Engine::Method("Jump", &SkippingGameController::Jump), Engine::Method("Spin", &SkippingGameController::Spin),
                   Engine::Method("Reload", &SkippingGameController::Reload))

private:
    Engine::Routine Countdown();
    Engine::Rigidbody2D* Body() const;
    Engine::Object* CreatePopupUnder(Engine::Object* under, const std::string& key);
    void SetText(const Engine::Ref<Engine::UI::Text>& text, const std::string& value);
    bool finished = false;
};
