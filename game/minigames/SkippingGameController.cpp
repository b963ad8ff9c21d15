#include "game/minigames/SkippingGameController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/Sound.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "game/minigames/MinigameSupport.h"
#include "game/minigames/Rope.h"
#include "game/minigames/SkippingPopupText.h"

#include <cmath>

namespace {
using Vask::LocalisationTables;
}

void SkippingGameController::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("jumpingCharacter", jumpingCharacter);
    v.Field("jumpSFX", jumpSFX);
    v.Field("hitSFX", hitSFX);
    v.Field("jumpForce", jumpForce);
    v.Field("anim", anim);
    v.Field("started", started);
    v.Field("countdownText", countdownText);
    v.Field("rope", rope);
    v.Field("score", score);
    v.Field("goalScore", goalScore);
    v.Field("scoreText", scoreText);
    v.Field("maxHealth", maxHealth);
    v.Field("currentHealth", currentHealth);
    v.Field("healthText", healthText);
    v.Field("resultPanel", resultPanel);
    v.Field("resultText", resultText);
    v.Field("mainButton", mainButton);
    v.Field("resultButton", resultButton);
    v.Field("popupTextTemplate", popupTextTemplate);
    v.Field("parent", parent);
    v.Field("hermanParent", hermanParent);
    v.Field("sound", sound);
    v.Field("sucessSFX", sucessSFX);
    v.Field("failSFX", failSFX);
}

void SkippingGameController::Start()
{
    Engine::Ref<SkippingGameController> self(this);
    if (Engine::UI::Button* b = mainButton.Get())
        b->onClick.AddListener([self] {
            if (SkippingGameController* c = self.Get())
                c->PressMainButton();
        });
    if (Engine::UI::Button* b = resultButton.Get())
        b->onClick.AddListener([self] {
            if (SkippingGameController* c = self.Get())
                c->Reload();
        });
    sound = GetObject().GetComponent<Vask::Sound>();
    currentHealth = maxHealth;
    if (Engine::Object* j = jumpingCharacter.Get())
        anim = j->GetComponentInChildren<Engine::Animator>(true);
    if (!Body())
        Vask::VaskDebug::LogWarning("SkippingGameController: the jumping character has no 2D physics body; taps cannot jump", &GetObject());
    if (!rope)
        Vask::VaskDebug::LogWarning("SkippingGameController: no rope; rounds never end", &GetObject());
    if (goalScore < 1)
        Vask::VaskDebug::LogWarning("SkippingGameController: goalScore " + std::to_string(goalScore) + " wins at the first round", &GetObject());
    if (Engine::Object* panel = resultPanel.Get())
        panel->SetActive(false);
    PressMainButton();
}

void SkippingGameController::Update()
{
    SetText(scoreText, LocalisationTables::GetText("UI_SCORE", "UI") + " : " + std::to_string(score) + "/" + std::to_string(goalScore));
    SetText(healthText, LocalisationTables::GetText("UI_HEALTH", "UI") + " : " + std::to_string(currentHealth));
    if (currentHealth > 0)
        if (Engine::Animator* a = anim.Get())
            if (Engine::Rigidbody2D* body = Body())
                a->SetFloat("Force", std::fabs(body->velocity.y));
}

void SkippingGameController::PressMainButton()
{
    if (!started) {
        started = true;
        Spin();
    } else {
        Jump();
    }
}

void SkippingGameController::Spin()
{
    StartRoutine(Countdown(), "Countdown");
}

Engine::Routine SkippingGameController::Countdown()
{
    // 1. Three seconds, with the companion's remark
    CreateRantPopup();
    float remaining = 3.0f;
    SetText(countdownText, "3");
    // 2. Whole seconds left
    while (remaining > 0) {
        co_await Engine::WaitForNextFrame{};
        remaining -= GetWorld().time.deltaTime;
        if (remaining > 0)
            SetText(countdownText, std::to_string(static_cast<int>(std::floor(remaining))));
    }
    // 3. The start word for half a second
    remaining = 0.5f;
    SetText(countdownText, LocalisationTables::GetText("UI_START", "UI"));
    while (remaining > 0) {
        co_await Engine::WaitForNextFrame{};
        remaining -= GetWorld().time.deltaTime;
    }
    // 4. The rope starts
    if (Rope* r = rope.Get())
        r->StartSpin();
    SetText(countdownText, "");
}

void SkippingGameController::Jump()
{
    if (finished)
        return;
    Engine::Rigidbody2D* body = Body();
    if (!body || std::fabs(body->velocity.y) >= 0.15f)
        return;
    PlayClipOnce(sound.Get(), jumpSFX);
    Engine::Vec3 up = GetTransform().Up();
    body->AddImpulse(Engine::Vec2{up.x, up.y} * jumpForce);
}

void SkippingGameController::Hit()
{
    // The rope can touch the jumper while the scene is still starting (before Start gives the lives): no hit yet.
    if (finished || !started)
        return;
    if (!hitSFX.empty()) {
        Rope* r = rope.Get();
        PlayClipOnce(r ? r->sound.Get() : sound.Get(), hitSFX[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(hitSFX.size())))]);
    }
    if (Engine::Animator* a = anim.Get())
        a->Play("Hit");
    --currentHealth;
    if (currentHealth <= 0)
        ShowResult();
}

Engine::Object* SkippingGameController::CreatePopupUnder(Engine::Object* under, const std::string& key)
{
    if (!popupTextTemplate) {
        Engine::Log::Warning("SkippingGameController: no popupTextTemplate; \"" + key + "\" is not shown");
        return nullptr;
    }
    Engine::Object* copy = GetWorld().Instantiate(*popupTextTemplate, std::nullopt, std::nullopt, under);
    if (!copy)
        return nullptr;
    if (SkippingPopupText* p = copy->GetComponentInChildren<SkippingPopupText>(true))
        p->key = key;
    else
        Engine::Log::Warning("SkippingGameController: the popup template has no SkippingPopupText");
    return copy;
}

void SkippingGameController::CreatePopup(const std::string& key)
{
    CreatePopupUnder(parent.Get(), key);
}

void SkippingGameController::CreateRantPopup()
{
    Engine::Object* copy = CreatePopupUnder(hermanParent.Get(), "SKIPPINGRANT_" + std::to_string(Engine::Random::Range(0, 2)));
    if (!copy)
        return;
    if (SkippingPopupText* p = copy->GetComponentInChildren<SkippingPopupText>(true))
        if (Engine::UI::Text* t = p->text.Get() ? p->text.Get() : copy->GetComponentInChildren<Engine::UI::Text>(true))
            t->color = Engine::Color{0.9215686f, 0.5254902f, 0.1764706f, 1.0f};
}

void SkippingGameController::ShowResult()
{
    if (finished)
        return;
    finished = true;
    if (Rope* r = rope.Get())
        r->StopSpin();
    if (Engine::Object* panel = resultPanel.Get())
        panel->SetActive(true);
    const bool success = score >= goalScore;
    SetText(resultText, LocalisationTables::GetText(success ? "UI_SUCESS" : "UI_FAIL", "UI"));
    if (Vask::Sound* s = sound.Get()) {
        Engine::AudioSource* source = s->audioSource.Get() ? s->audioSource.Get() : GetObject().GetComponent<Engine::AudioSource>();
        if (source) {
            source->SetClip(success ? sucessSFX : failSFX);
            s->Play();
        }
    }
}

void SkippingGameController::Reload()
{
    if (Engine::Object* panel = resultPanel.Get())
        panel->SetActive(false);
    if (!Succeeded()) {
        // A fresh attempt with full lives.
        if (Engine::Scene* scene = GetObject().GetScene())
            GetWorld().LoadScene(scene->name);
        return;
    }
    if (Vask::GVar* cleared = Vask::GlobalVariables::GetVariableByLabel(clearedVariable))
        cleared->BooleanValue(true);
    else
        Vask::VaskDebug::LogWarning(std::string("SkippingGameController: no global variable \"") + clearedVariable + "\"; the win is not remembered",
                                    &GetObject());
    if (Vask::SceneChanger* changer = Vask::KickStarter::sceneChanger())
        changer->ChangeScene(Vask::SceneInfo(std::string(nextScene)), true, false, 0);
    else
        GetWorld().LoadScene(nextScene);
}

bool SkippingGameController::IsJumper(const Engine::Object& object) const
{
    const Engine::Object* j = jumpingCharacter.Get();
    return j && (&object == j || object.IsChildOf(j));
}

Engine::Rigidbody2D* SkippingGameController::Body() const
{
    Engine::Object* j = jumpingCharacter.Get();
    return j ? j->GetComponentInChildren<Engine::Rigidbody2D>(true) : nullptr;
}

void SkippingGameController::SetText(const Engine::Ref<Engine::UI::Text>& text, const std::string& value)
{
    if (Engine::UI::Text* t = text.Get())
        t->text = value;
}
