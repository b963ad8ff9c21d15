#include "game/shell/CustomGameController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActiveList.h"
#include "framework/audio/Sound.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "framework/input/CursorIcon.h"
#include "framework/input/CursorManager.h"
#include "framework/interaction/Hotspot.h"
#include "framework/accessibility/SelfVoicing.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/save/Options.h"
#include "game/shell/InGameUI.h"
#include "game/shell/PersistentSingleton.h"

#include <algorithm>
#include <cmath>

CustomGameController* CustomGameController::instance = nullptr;

namespace {

// The icon is found by its id, not used as an index into the icon list; a hotspot with no use icon gets none.
std::shared_ptr<Engine::Sprite> FirstUseIconSprite(Vask::Hotspot& hotspot)
{
    Vask::CursorManager* cursors = Vask::KickStarter::cursorManager();
    Vask::CursorIcon* icon = cursors ? cursors->GetCursorIconFromID(hotspot.GetFirstUseIcon()) : nullptr;
    if (!icon || !icon->texture)
        return nullptr;
    const Engine::Texture& t = *icon->texture;
    return Engine::Sprite::Create(icon->texture, Engine::Rect{0, 0, static_cast<float>(t.Width()), static_cast<float>(t.Height())});
}

void FollowFrameworkLanguage() { Vask::LocalisationTables::SetLanguageFromIndex(Vask::Options::GetLanguage()); }

} // namespace

void CustomGameController::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("cursorTemplate", cursorTemplate);
    v.Field("debugMode", debugMode);
    v.Field("revealLabels", revealLabels);
    v.Field("usedMarkerColor", usedMarkerColor);
    v.Field("revealFontSize", revealFontSize);
    v.Field("sim", sim);
    v.Field("textAnimationTemplate", textAnimationTemplate);
    v.Field("tutorialDataList", tutorialDataList);
}

void CustomGameController::Awake() { ClaimPersistentInstance(instance, *this); }

void CustomGameController::Start()
{
    if (!KeepPersistentInstance(instance, *this))
        return;
    if (!GetObject().GetComponent<Vask::Sound>()) {
        Engine::AudioSource* source = GetObject().GetComponent<Engine::AudioSource>();
        if (!source)
            source = GetObject().AddComponent<Engine::AudioSource>();
        source->playOnAwake = false;
        GetObject().AddComponent<Vask::Sound>();
    }
}

void CustomGameController::OnEnable()
{
    sceneLoadedListener = GetWorld().OnSceneLoaded([self = Engine::Ref<CustomGameController>(this)](Engine::Scene&, Engine::LoadSceneMode) {
        if (CustomGameController* c = self.Get())
            c->OnLevelFinishedLoading();
    });
    // The game's sheets follow the framework's language index, whoever changes it.
    languageListener = Vask::EventManager::OnChangeLanguage.Add([](int) { FollowFrameworkLanguage(); }, this);
    profileListener = Vask::EventManager::OnSwitchProfile.Add([](int) { FollowFrameworkLanguage(); }, this);
}

void CustomGameController::OnDisable()
{
    GetWorld().RemoveCallback(sceneLoadedListener);
    Vask::EventManager::OnChangeLanguage.Remove(languageListener);
    Vask::EventManager::OnSwitchProfile.Remove(profileListener);
}

void CustomGameController::OnDestroy() { ReleasePersistentInstance(instance, *this); }

void CustomGameController::PhysicsStep()
{
    if (instance != this)
        return;
    // Written on change only: fifty lines a second would drown every other message.
    if (Vask::StateHandler* sh = Vask::KickStarter::stateHandler())
        if (int s = static_cast<int>(sh->gameState()); s != loggedState) {
            loggedState = s;
            Engine::Log::Info(std::string("Game state: ") + Vask::GameStateName(sh->gameState()));
        }
    if (!debugMode)
        return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Q))
        SkipCutscene();
    SpeedUPandDown();
}

void CustomGameController::SpeedUPandDown()
{
    // Only on change, so actions that set the time scale are not overridden every step.
    bool held = Engine::Input::GetKey(Engine::KeyCode::Space);
    if (held != spaceHeld) {
        spaceHeld = held;
        Engine::Time::SetTimeScale(held ? 4.0f : 1.0f);
    }
}

void CustomGameController::SkipCutscene()
{
    Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
    if (!sh || !sh->IsInCutscene())
        return;
    // Copies: skipping ends lists, which leave these vectors.
    if (Vask::ActionListManager* m = Vask::KickStarter::actionListManager()) {
        auto lists = m->activeLists;
        for (auto& active : lists)
            if (active)
                active->Skip();
    }
    if (Vask::ActionListAssetManager* m = Vask::KickStarter::actionListAssetManager()) {
        auto lists = m->activeLists;
        for (auto& active : lists)
            if (active)
                active->Skip();
    }
}

void CustomGameController::Save()
{
    ++savesSeen;
    Engine::Scene* s = GetWorld().GetActiveScene();
    if (s && (s->name == "Intro" || s->name == "Loading"))
        return;
    StartRoutine(SaveIconAfterDelay(), "SaveIcon");
}

Engine::Routine CustomGameController::SaveIconAfterDelay()
{
    co_await Engine::WaitSeconds{1.0f};
    if (InGameUI::instance)
        InGameUI::instance->SaveCountdown();
}

void CustomGameController::CreateCursor()
{
    Vask::ActionListManager* lists = Vask::KickStarter::actionListManager();
    Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
    if (cursorTemplate && sh && !(lists && lists->IsGameplayBlocked())) {
        for (Vask::Hotspot* hotspot : sh->GetHotSpotList()) {
            if (!hotspot->IsOn())
                continue;
            const Engine::Vec3 at = hotspot->GetTransform().GetPosition();
            Engine::Object* marker = GetWorld().Instantiate(*cursorTemplate, Engine::Vec3{at.x, at.y, 0.0f}, std::nullopt, &hotspot->GetObject());
            if (!marker)
                continue;
            marker->SetAsFirstSibling();
            marker->transform.SetLocalScale(Engine::Vec3{0.5f, 0.5f, 1.0f});
            if (Engine::SpriteRenderer* renderer = marker->GetComponentInChildren<Engine::SpriteRenderer>(true)) {
                renderer->sprite = FirstUseIconSprite(*hotspot);
                if (revealLabels && hotspot->AllInteractionsUsed())
                    renderer->color = usedMarkerColor;
            }
            cursorList.emplace_back(marker);
        }
    }
    if (revealLabels)
        ReadRevealedNames();
    if (sh) {
        ownsCursorLock = ownsCursorLock || !sh->cursorIsOff;
        ownsInteractionLock = ownsInteractionLock || !sh->interactionIsOff;
        sh->SetCursorSystem(false);
        sh->SetInteractionSystem(false);
    }
}

namespace {

/// The hotspot a reveal marker stands for, when the marker is in view; where it shows on screen.
Vask::Hotspot* MarkedInView(Engine::Object* marker, Engine::Vec2& on)
{
    Engine::Object* parent = marker ? marker->Parent() : nullptr;
    Vask::Hotspot* hotspot = parent ? parent->GetComponent<Vask::Hotspot>() : nullptr;
    if (!hotspot)
        return nullptr;
    on = Vask::WorldToScreen(marker->transform.GetPosition());
    if (on.x < 0 || on.y < 0 || on.x > Engine::Screen::Width() || on.y > Engine::Screen::Height())
        return nullptr;
    return hotspot;
}

} // namespace

void CustomGameController::ReadRevealedNames() const
{
    // The names shown, from left to right, read as one sentence (nothing when reading aloud is off).
    const int language = Vask::Options::GetLanguage();
    std::vector<std::pair<float, std::string>> named;
    for (const auto& ref : cursorList) {
        Engine::Vec2 on;
        if (Vask::Hotspot* hotspot = MarkedInView(ref.Get(), on))
            named.emplace_back(on.x, hotspot->GetName(language));
    }
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string sentence;
    for (const auto& [x, name] : named)
        if (!name.empty())
            sentence += (sentence.empty() ? "" : ", ") + name;
    Vask::SelfVoicing::Speak(sentence);
}

void CustomGameController::DestroyCursor()
{
    for (auto& marker : cursorList)
        if (Engine::Object* o = marker.Get())
            GetWorld().Destroy(o);
    cursorList.clear();
    if (Vask::StateHandler* sh = Vask::KickStarter::stateHandler()) {
        if (ownsCursorLock)
            sh->SetCursorSystem(true);
        if (ownsInteractionLock)
            sh->SetInteractionSystem(true);
    }
    ownsCursorLock = ownsInteractionLock = false;
}

void CustomGameController::Gui()
{
    if (instance != this || !revealLabels || cursorList.empty())
        return;
    const int language = Vask::Options::GetLanguage();
    const float screenHeight = static_cast<float>(Engine::Screen::Height());
    Engine::GuiStyle style;
    style.fontSize = std::max(1, static_cast<int>(std::lround(revealFontSize * screenHeight / 1080.0f)));
    style.alignment = Engine::TextAnchor::UpperCenter;
    style.effect = Engine::TextEffect::Outline;
    // GUI space: the safe area with y down.
    const Engine::Rect safe = Engine::Screen::ScreenToGui(Engine::Screen::SafeArea());
    for (auto& ref : cursorList) {
        // Just under the marker, centred on it, and kept whole on the screen next to a marker near its edge;
        // a marker out of view gets no name.
        Engine::Vec2 on;
        Vask::Hotspot* hotspot = MarkedInView(ref.Get(), on);
        if (!hotspot)
            continue;
        const std::string name = hotspot->GetName(language);
        const Engine::Vec2 size = Engine::Gui::CalcSize(name, style);
        const Engine::Vec2 at = Engine::Screen::ScreenToGui(on);
        Engine::Rect box{at.x - size.x / 2, at.y + style.fontSize * 1.2f, size.x, size.y};
        box.x = std::clamp(box.x, safe.x, std::max(safe.x, safe.x + safe.width - box.width));
        box.y = std::clamp(box.y, safe.y, std::max(safe.y, safe.y + safe.height - box.height));
        style.textColor = hotspot->AllInteractionsUsed() ? usedMarkerColor : Engine::Color{1, 1, 1, 1};
        Engine::Gui::Label(box, name, style);
    }
}
