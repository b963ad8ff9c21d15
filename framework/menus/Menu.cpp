#include "framework/menus/Menu.h"

#include "engine/core/Time.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/menus/MenuSystem.h"
#include "framework/menus/PlayerMenus.h"

namespace Vask {

void Menu::Copy(const Menu& menu)
{
    if (&menu == this)
        return;
    menuSource = menu.menuSource;
    uiTransitionType = menu.uiTransitionType;
    isLocked = menu.isLocked;
    id = menu.id;
    title = menu.title;
    toggleKey = menu.toggleKey;
    ignoreMouseClicks = menu.ignoreMouseClicks;
    pauseWhenEnabled = menu.pauseWhenEnabled;
    showWhenPaused = menu.showWhenPaused;
    canClickInCutscene = menu.canClickInCutscene;
    enabledOnStart = menu.enabledOnStart;
    actionListOnTurnOn = menu.actionListOnTurnOn;
    actionListOnTurnOff = menu.actionListOnTurnOff;
    updateWhenFadeOut = menu.updateWhenFadeOut;
    appearType = menu.appearType;
    transitionType = menu.transitionType;
    panMovement = menu.panMovement;
    fadeSpeed = menu.fadeSpeed;
    oneMenuPerSpeech = menu.oneMenuPerSpeech;
    forceSubtitles = menu.forceSubtitles;
    idString = menu.idString.empty() ? std::to_string(menu.id) : menu.idString;
    // Run-time state starts fresh; elements are deep-copied so copies never share them.
    transitionProgress = 0.0f;
    isEnabled = false;
    isFading = false;
    selected_element = nullptr;
    selected_slot = 0;
    elements.clear();
    for (auto& e : menu.elements)
        if (e)
            elements.emplace_back(e->DuplicateSelf(false, false));
    Recalculate();
}

bool Menu::CanPause() const
{
    switch (appearType) {
    case AppearType::Manual:
    case AppearType::MouseOver:
    case AppearType::OnInputKey:
    case AppearType::OnInteraction:
    case AppearType::OnContainer:
    case AppearType::OnViewDocument: return true;
    default: return false;
    }
}

bool Menu::IsManualControlled() const
{
    switch (appearType) {
    case AppearType::Manual:
    case AppearType::OnInputKey:
    case AppearType::OnContainer:
    case AppearType::OnViewDocument: return true;
    default: return false;
    }
}

bool Menu::CanClickInCutscenes() const
{
    if (!canClickInCutscene)
        return false;
    switch (appearType) {
    case AppearType::Manual:
    case AppearType::DuringConversation:
    case AppearType::WhenSpeechPlays:
    case AppearType::DuringCutscene: return true;
    default: return false;
    }
}

bool Menu::IsClickable() const
{
    if (ignoreMouseClicks)
        return false;
    StateHandler* state = KickStarter::stateHandler();
    if (!state || state->gameState() != GameState::Cutscene)
        return true;
    return CanClickInCutscenes();
}

bool Menu::HasSavesList() const
{
    for (auto& e : elements)
        if (e && e->IsSavesList())
            return true;
    return false;
}

bool Menu::ShouldTurnOffWhenLoading() const { return IsManualControlled() && HasSavesList(); }

bool Menu::HasTransition() const
{
    if (fadeSpeed <= 0.0f)
        return false;
    return IsNativeUI() ? uiTransitionType != UITransition::None : transitionType != MenuTransition::None;
}

bool Menu::FadeAllowed(bool doFade) const { return doFade && HasTransition(); }

float Menu::GetFadeProgress() const
{
    float p = transitionProgress;
    if (panMovement == PanMovement::Smooth)
        return (1.0f - p) * (1.0f - p) * (p * p - 2.0f * p + 1.0f);
    return 1.0f - p;
}

void Menu::SetSpeech(const std::shared_ptr<Speech>& line)
{
    speech = line;
    for (auto& e : elements)
        if (e) {
            if (line)
                e->SetSpeech(line.get());
            else
                e->ClearSpeech();
        }
}

void Menu::Recalculate() { ResetVisibleElements(); }

void Menu::ResetVisibleElements()
{
    visibleElements.clear();
    for (auto& e : elements)
        if (e && e->IsVisible())
            visibleElements.push_back(e.get());
}

MenuElement* Menu::GetElementWithName(const std::string& name) const
{
    for (auto& e : elements)
        if (e && e->title == name)
            return e.get();
    return nullptr;
}

void Menu::ChangeGameState()
{
    StateHandler* state = KickStarter::stateHandler();
    if (!IsBlocking() || !state || state->gameState() == GameState::Paused)
        return;
    if (MainCamera* camera = KickStarter::mainCamera()) {
        camera->CompleteFade();
        camera->PauseGame(false);
    }
    else
        state->SetGameState(GameState::Paused);
}

void Menu::ReturnGameState()
{
    if (!IsBlocking())
        return;
    StateHandler* state = KickStarter::stateHandler();
    PlayerMenus* menus = KickStarter::playerMenus();
    if (!state || state->gameState() != GameState::Paused)
        return;
    if (menus && menus->ArePauseMenusOn(this))
        return;
    state->RestoreLastNonPausedState();
}

void Menu::ClearSpeechText()
{
    for (auto& e : elements)
        if (e)
            e->ClearSpeech();
}

bool Menu::TurnOn(bool doFade)
{
    // 1.
    if (!isLocked && isEnabled && !isFading)
        return false;
    // 2.
    if (StateHandler* state = KickStarter::stateHandler())
        gameStateWhenTurnedOn = state->gameState();
    // 3.
    doFade = FadeAllowed(doFade);
    // 4.
    if (isLocked)
        return true;
    if (isEnabled && (!isFading || fadeType == FadeType::fadeIn))
        return true;
    // 5.
    selected_element = nullptr;
    selected_slot = 0;
    // 6.
    if (MenuSystem* system = KickStarter::menuSystem())
        system->OnMenuEnable(this);
    for (auto& e : elements)
        if (e)
            e->OnMenuTurnOn(this);
    ChangeGameState();
    Recalculate();
    for (auto& e : elements)
        if (e)
            e->Initialise(this);
    isEnabled = true;
    isFading = doFade;
    // 7.
    if (actionListOnTurnOn)
        actionListOnTurnOn->Interact();
    EventManager::OnMenuTurnOn.Raise(this, !doFade);
    // 8.
    if (!doFade) {
        transitionProgress = 1.0f;
        isEnabled = true;
        isFading = false;
        UpdateTransition();
    } else {
        fadeType = FadeType::fadeIn;
        fadeStartTime = Engine::Time::RealTime() - transitionProgress * fadeSpeed;
    }
    return true;
}

bool Menu::TurnOff(bool doFade)
{
    if (isLocked || !isEnabled)
        return false;
    // 1.
    bool wasFadingOut = IsFadingOut();
    bool runOffList = !wasFadingOut;
    // 3.
    doFade = FadeAllowed(doFade);
    if (!(wasFadingOut && doFade))
        EventManager::OnMenuTurnOff.Raise(this, !doFade);
    // 4.
    if (!wasFadingOut) {
        if (!doFade) {
            transitionProgress = 0.0f;
            UpdateTransition();
            isFading = false;
            isEnabled = false;
            ReturnGameState();
            ClearSpeechText();
        } else {
            isFading = true;
            fadeType = FadeType::fadeOut;
            fadeStartTime = Engine::Time::RealTime() - (1.0f - transitionProgress) * fadeSpeed;
        }
    }
    // 5.
    if (runOffList && actionListOnTurnOff)
        actionListOnTurnOff->Interact();
    return true;
}

void Menu::ForceOff(bool ignoreActionList)
{
    if (!isEnabled && !isFading)
        return;
    if (!ignoreActionList && actionListOnTurnOff && !IsFadingOut())
        actionListOnTurnOff->Interact();
    transitionProgress = 0.0f;
    UpdateTransition();
    isFading = false;
    isEnabled = false;
    ClearSpeechText();
    ReturnGameState();
}

void Menu::HandleTransition()
{
    if (!isFading || !isEnabled)
        return;
    double t = fadeSpeed > 0.0f ? (Engine::Time::RealTime() - fadeStartTime) / fadeSpeed : 1.0;
    if (fadeType == FadeType::fadeIn) {
        transitionProgress = static_cast<float>(t);
        if (transitionProgress >= 1.0f)
            EndTransitionOn();
    } else {
        transitionProgress = static_cast<float>(1.0 - t);
        if (transitionProgress <= 0.0f)
            EndTransitionOff();
    }
    UpdateTransition();
}

void Menu::EndTransitionOn()
{
    transitionProgress = 1.0f;
    isEnabled = true;
    isFading = false;
}

void Menu::EndTransitionOff()
{
    transitionProgress = 0.0f;
    isFading = false;
    isEnabled = false;
    ReturnGameState();
    ClearSpeechText();
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->CheckCrossfade(this);
}

} // namespace Vask
