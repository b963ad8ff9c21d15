/*
 * Runs the framework's subsystems in a fixed order over four passes (frame, late, physics and
 * GUI), so that each step sees the results of the steps before it. Scene objects register
 * themselves in per-type lists of weak references, which the passes walk, and lock flags switch
 * whole steps off. The game state can change at many points in a frame, but Update compares it
 * with the state of its previous full run and announces a difference once, near its end. The state
 * helpers pick the next state, while the save and load methods copy the locks and pass the
 * soundtrack data on. OnAwake has to run before the passes, because it starts the managers they
 * call.
 */
#include "framework/core/StateHandler.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/accessibility/SelfVoicing.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/AdvGame.h"
#include "framework/audio/Sound.h"
#include "framework/audio/Soundtrack.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/characters/SortingMap.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SaveLink.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/input/CursorManager.h"
#include "framework/input/DragBase.h"
#include "framework/input/PlayerCursor.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerMovement.h"
#include "framework/input/PlayerQTE.h"
#include "framework/interaction/Highlight.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/Options.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/variables/RuntimeVariables.h"

#include <algorithm>

namespace Vask {

namespace {
// Used both when a state change is reported and when the start-up list is due. Each caller checks
// first that the state is not Paused, since this function does not test it.
void UnpauseAudio(Engine::World& world)
{
    Engine::AudioSystem::Of(world).SetPaused(false);
}
} // namespace

// Apart from the menu call below, this stores a value and leaves the announcement to Update. Two
// changes between frame passes therefore merge: Normal to Cutscene and back to Normal leaves the
// state equal to previousUpdateState, and nothing is reported.
void StateHandler::SetGameState(GameState state)
{
    if (MainCamera* camera = KickStarter::mainCamera())
        camera->CancelPauseGame();
    // Taken before the overwrite, because the check below needs to know which state is being left.
    const GameState previous = _gameState;
    _gameState = state;
    // Menus take taps again as soon as a cutscene ends, so a tap in the next frame (whose input comes before the
    // frame pass that reports the change) is not lost.
    if (previous == GameState::Cutscene && state != GameState::Cutscene)
        if (PlayerMenus* menus = KickStarter::playerMenus())
            menus->MakeUIInteractive();
}

void StateHandler::OnAwake()
{
    // A second call must not get through: it would empty the document collection and start the
    // menus, variables and inventory again in the middle of a game.
    if (onAwakeDone)
        return;
    onAwakeDone = true;
    // RestoreLastNonPausedState treats a scale of zero or less as a paused game, so play begins
    // from a scale of 1.
    Engine::Time::SetTimeScale(1.0f);
    GetWorld().DontDestroyOnLoad(&GetObject());
    inScriptedCutscene = false;
    if (RuntimeLanguages* l = KickStarter::runtimeLanguages())
        l->OnAwake();
    if (SceneChanger* s = KickStarter::sceneChanger())
        s->OnAwake();
    if (LevelStorage* s = KickStarter::levelStorage())
        s->OnAwake();
    if (PlayerMenus* m = KickStarter::playerMenus())
        m->OnStart();
    // LoadPrefs is called on the class, not on the returned object; the object is only tested for
    // presence.
    if (KickStarter::options())
        Options::LoadPrefs();
    if (RuntimeVariables* v = KickStarter::runtimeVariables())
        v->OnStart();
    if (RuntimeInventory* i = KickStarter::runtimeInventory())
        i->OnStart();
    RuntimeDocuments* docs = KickStarter::runtimeDocuments();
    // Clearing comes before the loop that adds documentsOnStart, as the reverse order would throw
    // the starting documents away.
    if (docs)
        docs->ClearCollection();
    // A missing inventory manager is reported once, by the registry's start-up check of the managers.
    if (InventoryManager* inventory = KickStarter::inventoryManager())
        if (docs)
            for (int id : inventory->documentsOnStart)
                docs->AddToCollection(id);
}

void StateHandler::Start()
{
    if (startedOnce)
        return;
    startedOnce = true;
    // With no settings manager the flag goes down, and all four passes return at their first check
    // until RegisterWithGameEngine raises it again.
    if (!KickStarter::settingsManager())
        hasGameEngine = false;
}

// True only for a scene the settings identify as the loading scene. A load run by the scene
// changer is a separate condition, which Update and Gui test in addition; the late and physics
// passes keep running during such a load.
bool StateHandler::InLoadingScene() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    return settings && settings->IsInLoadingScene();
}

// ---- Frame pass ----

void StateHandler::Update()
{
    // 1. Nothing runs while the framework is off or no scene has registered
    if (isVaskDisabled || !hasGameEngine)
        return;
    SettingsManager* settings = KickStarter::settingsManager();
    PlayerMenus* menus = KickStarter::playerMenus();

    // 2. While loading, only the while-loading menus update
    SceneChanger* changer = KickStarter::sceneChanger();
    // The loop walks a copy of the menu list, so UpdateMenu may add or remove menus without
    // breaking it, and the copied shared pointers keep each menu alive until the loop ends.
    if (InLoadingScene() || (changer && changer->IsLoading())) {
        if (!menuIsOff && menus)
            for (auto& menu : std::vector<std::shared_ptr<Menu>>(menus->GetMenus()))
                if (menu && menu->appearType == AppearType::WhileLoading)
                    menus->UpdateMenu(*menu, Options::GetLanguage(), false, menu->IsEnabled());
        // Leaving here also skips the state report, the update of previousUpdateState and the
        // pruning. A state change made during loading is thus still pending and is reported by the
        // first full frame pass afterwards.
        return;
    }

    // 3. Last state other than Paused
    if (_gameState != GameState::Paused)
        lastNonPausedState = _gameState;

    // 4. Input
    PlayerInput* input = KickStarter::playerInput();
    // The input lock covers the quick-time events as well, but these do not depend on a
    // PlayerInput being present.
    if (!inputIsOff) {
        if (input) {
            if (_gameState == GameState::DialogOptions)
                input->DetectConversationInputs();
            input->UpdateInput();
            // Tested after UpdateInput, so a state change made by that call already decides
            // whether direct input runs in this frame.
            if (IsInGameplay())
                input->UpdateDirectInput();
        }
        // The state is read again because the input calls above may have paused the game.
        if (_gameState != GameState::Paused)
            if (PlayerQTE* qte = KickStarter::playerQTE())
                qte->UpdateQTE();
    }

    // 5. Speech input
    if (Dialog* dialog = KickStarter::dialog())
        dialog->_Update();

    // 6. Cursor and hotspot icons
    if (!cursorIsOff) {
        if (PlayerCursor* cursor = KickStarter::playerCursor())
            cursor->UpdateCursor();
        // The lists are walked by index and the size is read on every turn. A callee that
        // registers a new object can make the vector reallocate, which would invalidate iterators
        // but leaves an index usable.
        for (size_t i = 0; i < hotspots.size(); ++i) {
            Hotspot* h = hotspots[i].Get();
            // A reference yields null once its object is gone. Such entries stay in the list until
            // the pruning at the end of the pass, so each walk has to test for them.
            if (!h)
                continue;
            if (settings) {
                // In this interaction mode a hotspot whose visibility check returns false drops
                // out here, and neither its icon nor its proximity is updated in this frame.
                if (settings->interactionMethod == Vask_InteractionMethod::ChooseInteractionThenHotspot && settings->hideUnhandledHotspots &&
                    !h->UpdateUnhandledVisibility())
                    continue;
                if (settings->hotspotIconDisplay != HotspotIconDisplay::Never) {
                    h->UpdateIcon();
                    // World-space icons are drawn from the frame pass with true; screen-space
                    // icons are drawn from Gui with false. The hotspotDrawing setting selects one
                    // of the two, so an icon is not drawn by both.
                    if (settings->hotspotDrawing == ScreenWorld::WorldSpace)
                        h->DrawHotspotIcon(true);
                }
                if (settings->hotspotDetection == HotspotDetection::PlayerVicinity && settings->placeDistantHotspotsOnSeparateLayer)
                    if (Player* p = KickStarter::player())
                        h->UpdateProximity(p->hotspotDetector.Get());
            }
        }
    }

    // 7. Menu input
    if (!menuIsOff && menus) {
        menus->CheckForInput();
        // On a touch screen with a mouse state other than Normal, the menus are updated before
        // interaction as well as at step 9, so interaction works with menus that already know
        // about the touch. The lock is tested again because CheckForInput may have changed it.
        if (!menuIsOff && settings && settings->inputMethod == InputMethod::TouchScreen && input && input->GetMouseState() != MouseState::Normal)
            menus->UpdateAllMenus();
    }

    // 8. Interaction and highlights
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    // This lock stops highlights and mouse proximity too, not just the interaction update.
    if (!interactionIsOff) {
        if (interaction)
            interaction->UpdateInteraction();
        for (size_t i = 0; i < highlights.size(); ++i)
            if (Highlight* h = highlights[i].Get())
                h->_Update();
        if (settings && settings->hotspotDetection == HotspotDetection::MouseOver && settings->scaleHighlightWithMouseProximity) {
            // Read once after UpdateInteraction, so all hotspots in the loop get the same answer.
            bool gameplay = IsInGameplay();
            for (size_t i = 0; i < hotspots.size(); ++i)
                if (Hotspot* h = hotspots[i].Get())
                    h->SetProximity(gameplay);
        }
    }

    // 9. Menus
    if (!menuIsOff && menus)
        menus->UpdateAllMenus();

    // 10. Action lists
    if (ActionListManager* lists = KickStarter::actionListManager())
        lists->UpdateActionListManager();

    // 11. Dragging and player movement
    if (!movementIsOff) {
        // Draggable objects are updated in every game state, whereas walking below needs gameplay
        // and a movement method. The movement lock stops both.
        for (size_t i = 0; i < dragBases.size(); ++i)
            if (DragBase* d = dragBases[i].Get())
                d->UpdateMovement();
        if (PlayerMovement* movement = KickStarter::playerMovement()) {
            if (IsInGameplay() && settings && settings->movementMethod != MovementMethod::None)
                movement->UpdatePlayerMovement();
            // Outside the gameplay test, so the first-person camera is also updated during
            // cutscenes, conversations and pauses.
            movement->UpdateFPCamera();
        }
    }

    // 12. Inventory selection
    if (!interactionIsOff && interaction)
        interaction->UpdateInventory();

    // 13. Visibility, sounds, characters and cameras
    for (size_t i = 0; i < limitVisibilitys.size(); ++i)
        if (LimitVisibility* l = limitVisibilitys[i].Get())
            l->_Update();
    for (size_t i = 0; i < sounds.size(); ++i)
        if (Sound* s = sounds[i].Get())
            s->_Update();
    // Characters come before the cameras, so a camera that reads a character's position gets the
    // one from this frame.
    for (size_t i = 0; i < characters.size(); ++i)
        UpdateCharacter(characters[i].Get(), 0);
    if (!cameraIsOff)
        for (size_t i = 0; i < cameras.size(); ++i)
            if (_Camera* c = cameras[i].Get())
                c->_Update();

    // Reading aids: the text size reaches label drawing; self-voicing reads what this frame's menus,
    // interaction and lists brought up (both as authored unless the player chose otherwise)
    ReadingAids::Update();
    SelfVoicing::Update();

    // 14. Game state change, reported once
    if (_gameState != previousUpdateState) {
        // previousUpdateState still holds the old state throughout this block, and the event and
        // the cutscene tests below rely on that. It may be overwritten only after the block.
        ++stateChangeReports;
        if (EventManager* events = KickStarter::eventManager())
            events->Call_OnChangeGameState(previousUpdateState);
        // First person is applied on entering gameplay, or on entering a conversation when the
        // settings keep that camera there. A change to Cutscene or Paused leaves the camera as it
        // is.
        if (settings && settings->movementMethod == MovementMethod::FirstPerson &&
            (IsInGameplay() || (_gameState == GameState::DialogOptions && settings->useFPCamDuringConversations)))
            if (MainCamera* camera = KickStarter::mainCamera())
                camera->SetFirstPerson();
        // At world time zero the audio is left alone here; PlayGlobalOnStart does its own
        // unpausing for the start of the game.
        if (GetWorld().time.time > 0 && _gameState != GameState::Paused)
            UnpauseAudio(GetWorld());
        // Only the edges of a cutscene count. Normal to Cutscene turns menu interaction off and
        // Cutscene to Paused turns it on, while Normal to Paused does neither. On leaving,
        // SetGameState has already made the same call, so this one repeats it.
        if (menus) {
            if (_gameState == GameState::Cutscene && previousUpdateState != GameState::Cutscene)
                menus->MakeUINonInteractive();
            else if (_gameState != GameState::Cutscene && previousUpdateState == GameState::Cutscene)
                menus->MakeUIInteractive();
        }
        if (SceneSettings* sceneSettings = KickStarter::sceneSettings())
            sceneSettings->OnStateChange();
    }

    // 15. This frame's state, for the next change
    previousUpdateState = _gameState;
    // Must stay after the last loop of the pass, because erasing shifts the entries that an index
    // loop would visit next.
    PruneDeadEntries();
}

// Survivors keep their registration order, which is also the order in which the passes call them.
// A list added to the class needs a line here, or its dead entries will pile up.
void StateHandler::PruneDeadEntries()
{
    // Objects destroyed by a scene load never unregister; their entries go here, outside any iteration.
    auto prune = [](auto& list) { list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end()); };
    prune(arrowPrompts);
    prune(dragBases);
    prune(parallax2Ds);
    prune(hotspots);
    prune(highlights);
    prune(cameras);
    prune(sounds);
    prune(limitVisibilitys);
    prune(characters);
    prune(followSortingMaps);
    prune(navMeshBases);
    prune(sortingMaps);
    prune(backgroundCameras);
}

// Pass 0 is the frame pass, 1 the late pass, and other values mean the physics pass. The player
// lock skips just the characters that report themselves as the player, in all three passes; the
// others carry on.
void StateHandler::UpdateCharacter(Char* c, int pass)
{
    if (!c || (playerIsOff && c->IsPlayer()))
        return;
    if (pass == 0)
        c->_Update();
    else if (pass == 1)
        c->_LateUpdate();
    else
        c->_FixedUpdate();
}

// ---- Late pass ----

void StateHandler::LateUpdate()
{
    if (isVaskDisabled || !hasGameEngine || InLoadingScene())
        return;
    // Characters finish first, then the main camera, then the parallax offsets, so an offset that
    // depends on the camera uses its final position for this frame.
    for (size_t i = 0; i < characters.size(); ++i)
        UpdateCharacter(characters[i].Get(), 1);
    if (!cameraIsOff)
        if (MainCamera* camera = KickStarter::mainCamera())
            camera->_LateUpdate();
    for (size_t i = 0; i < parallax2Ds.size(); ++i)
        if (Parallax2D* p = parallax2Ds[i].Get())
            p->UpdateOffset();
    for (size_t i = 0; i < sortingMaps.size(); ++i)
        if (SortingMap* s = sortingMaps[i].Get())
            s->UpdateSimilarFollowers();
    if (Dialog* dialog = KickStarter::dialog())
        dialog->_LateUpdate();
}

// ---- Physics pass ----

void StateHandler::PhysicsStep()
{
    if (isVaskDisabled || !hasGameEngine || InLoadingScene())
        return;
    for (size_t i = 0; i < characters.size(); ++i)
        UpdateCharacter(characters[i].Get(), 2);
    if (PlayerInput* input = KickStarter::playerInput())
        input->_FixedUpdate();
}

// ---- GUI pass ----

void StateHandler::Gui()
{
    // Unlike the late and physics passes, this one does not stop in the loading scene, because the
    // loading menus and the borders still have to be drawn there.
    if (isVaskDisabled || !hasGameEngine)
        return;
    SettingsManager* settings = KickStarter::settingsManager();
    PlayerMenus* menus = KickStarter::playerMenus();
    MainCamera* camera = KickStarter::mainCamera();
    SceneChanger* changer = KickStarter::sceneChanger();
    bool loadingScene = InLoadingScene();
    // Two flags are kept because the fade needs the distinction: it is drawn while the scene
    // changer is loading, but not inside the loading scene itself.
    bool loading = loadingScene || (changer && changer->IsLoading());
    if (menus && settings && settings->showActiveActionLists)
        menus->DrawDebugWindow();

    // The order of the calls is the drawing order: icons, drag line and arrows, menus, software
    // cursor, then the fade. Moving a call changes what ends up on top.
    if (!loading) {
        // Hotspot and grab icons are left out while a save screenshot is being taken, so they do
        // not appear in the picture.
        if (!cursorIsOff && !SaveLink::IsTakingSaveScreenshot()) {
            if (settings && settings->hotspotIconDisplay != HotspotIconDisplay::Never && settings->hotspotDrawing == ScreenWorld::ScreenSpace)
                for (size_t i = 0; i < hotspots.size(); ++i)
                    if (Hotspot* h = hotspots[i].Get())
                        h->DrawHotspotIcon(false);
            if (IsInGameplay())
                for (size_t i = 0; i < dragBases.size(); ++i)
                    if (DragBase* d = dragBases[i].Get())
                        d->DrawGrabIcon();
        }
        if (!inputIsOff) {
            if (PlayerInput* input = KickStarter::playerInput()) {
                if (_gameState == GameState::DialogOptions)
                    input->DetectConversationNumerics();
                input->DrawDragLine();
            }
            for (size_t i = 0; i < arrowPrompts.size(); ++i)
                if (ArrowPrompt* a = arrowPrompts[i].Get())
                    a->DrawArrows();
        }
        if (!menuIsOff && menus)
            menus->DrawMenus();
        CursorManager* cursors = KickStarter::cursorManager();
        // Other cursor rendering modes draw nothing here; their cursor is handled by UpdateCursor
        // in the frame pass.
        if (!cursorIsOff && cursors && cursors->cursorRendering == CursorRendering::Software)
            if (PlayerCursor* cursor = KickStarter::playerCursor())
                cursor->DrawCursor();
        if (!cameraIsOff && camera)
            camera->DrawCameraFade();
    } else {
        // Here the fade comes before the menus, the reverse of the normal branch, so a faded
        // screen does not cover the loading menus.
        if (!cameraIsOff && !loadingScene && camera)
            camera->DrawCameraFade();
        if (!menuIsOff && menus)
            menus->DrawLoadingMenus();
    }
    // Drawn last in both branches, so neither fades nor menus cover the borders.
    if (!cameraIsOff && camera)
        camera->DrawBorders();
}

// ---- State ----

void StateHandler::StartCutscene()
{
    // The flag outlives the state value. If the game is paused during the cutscene,
    // RestoreLastNonPausedState finds the flag set and goes back to Cutscene instead of Normal.
    inScriptedCutscene = true;
    SetGameState(GameState::Cutscene);
}

void StateHandler::EndCutscene()
{
    // Cleared before anything else, because RestoreLastNonPausedState would otherwise choose
    // Cutscene again and the cutscene would not end.
    inScriptedCutscene = false;
    PlayerMenus* menus = KickStarter::playerMenus();
    // With a pause menu open the game goes to a pause rather than into play. The flag is already
    // down by then, so a later restore no longer counts this cutscene.
    if (menus && menus->ArePauseMenusOn(nullptr)) {
        if (MainCamera* camera = KickStarter::mainCamera())
            camera->PauseGame(false);
    } else {
        RestoreLastNonPausedState();
    }
}

// Works the state out from what is running now and does not read lastNonPausedState, so a
// conversation that ended during the pause is not brought back.
void StateHandler::RestoreLastNonPausedState()
{
    PlayerInput* input = KickStarter::playerInput();
    // A stopped clock is restarted before the state is chosen, at the speed held by the player
    // input, or at 1 when there is no input component.
    if (Engine::Time::TimeScale() <= 0.0f)
        if (SceneSettings* settings = KickStarter::sceneSettings())
            settings->UnpauseGame(input ? input->timeScale : 1.0f);
    PlayerInteraction* interaction = KickStarter::playerInteraction();
    ActionListManager* lists = KickStarter::actionListManager();
    // Cutscene outranks a conversation. If a blocking action list runs while a conversation is
    // open, the result is Cutscene; DialogOptions follows only from a restore made once the list
    // no longer blocks.
    if ((interaction && interaction->InPreInteractionCutscene()) || (lists && lists->IsGameplayBlocked(nullptr)) || inScriptedCutscene)
        SetGameState(GameState::Cutscene);
    else if (input && input->IsInConversation(true))
        SetGameState(GameState::DialogOptions);
    else
        SetGameState(GameState::Normal);
}

// While the framework is disabled this and the two queries below answer false, although the stored
// state is kept and counts again after enabling.
bool StateHandler::IsInCutscene() const
{
    return !isVaskDisabled && _gameState == GameState::Cutscene;
}

bool StateHandler::IsPaused() const
{
    return !isVaskDisabled && _gameState == GameState::Paused;
}

bool StateHandler::IsInGameplay() const
{
    if (isVaskDisabled)
        return false;
    if (_gameState == GameState::Normal)
        return true;
    // A conversation counts as gameplay only if the settings allow it. In DialogOptions with
    // allowGameplayDuringConversations set, direct input and player movement keep running; without
    // settings the answer is false.
    if (_gameState == GameState::DialogOptions) {
        SettingsManager* settings = KickStarter::settingsManager();
        return settings && settings->allowGameplayDuringConversations;
    }
    return false;
}

void StateHandler::SetInteractionSystem(bool on)
{
    interactionIsOff = !on;
    // Locking also drops the selected hotspot, since UpdateInteraction no longer runs to change
    // the selection. Unlocking selects nothing by itself.
    if (!on)
        if (PlayerInteraction* interaction = KickStarter::playerInteraction())
            interaction->DeselectHotspot(true);
}

// False has several meanings: the list ran before, none is set, or it could not be started. A
// caller cannot tell these apart.
bool StateHandler::PlayGlobalOnStart()
{
    if (runAtLeastOnce)
        return false;
    // Set before the work and whatever its outcome, so a game without a start-up list does not
    // reset its active inputs on each call. CanGlobalOnStart lowers it for a new game.
    runAtLeastOnce = true;
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings) {
        // The upgrade goes first because it receives the whole list, and the loop then sets the
        // defaults on the entries it leaves behind.
        ActiveInput::Upgrade(settings->activeInputs);
        for (auto& input : settings->activeInputs)
            input.SetDefaultState();
    }
    if (_gameState != GameState::Paused)
        UnpauseAudio(GetWorld());
    if (settings && settings->actionListOnStart)
        return AdvGame::RunActionListAsset(settings->actionListOnStart, -1, 0) != nullptr;
    return false;
}

// Looks at the existing soundtrack objects without creating them. If no music or ambience has been
// used, its part of mainData is left as the caller passed it.
void StateHandler::SaveMainData(MainData& mainData)
{
    mainData.cursorIsOff = cursorIsOff;
    mainData.inputIsOff = inputIsOff;
    mainData.interactionIsOff = interactionIsOff;
    mainData.menuIsOff = menuIsOff;
    mainData.movementIsOff = movementIsOff;
    mainData.cameraIsOff = cameraIsOff;
    mainData.triggerIsOff = triggerIsOff;
    mainData.playerIsOff = playerIsOff;
    if (Music* m = music.Get())
        m->SaveMainData(mainData);
    if (Ambience* a = ambience.Get())
        a->SaveMainData(mainData);
}

void StateHandler::LoadMainData(MainData& mainData)
{
    cursorIsOff = mainData.cursorIsOff;
    inputIsOff = mainData.inputIsOff;
    // Written straight to the field, so loading a locked state does not deselect the hotspot as
    // SetInteractionSystem(false) would.
    interactionIsOff = mainData.interactionIsOff;
    menuIsOff = mainData.menuIsOff;
    movementIsOff = mainData.movementIsOff;
    cameraIsOff = mainData.cameraIsOff;
    triggerIsOff = mainData.triggerIsOff;
    playerIsOff = mainData.playerIsOff;
    // Loading goes through the creating getter, unlike saving, so that saved music has an object
    // to be restored into even if none has played in this session.
    if (Music* m = GetMusicEngine())
        m->LoadMainData(mainData);
    if (Ambience* a = GetAmbienceEngine())
        a->LoadMainData(mainData);
}

namespace {
// Prefers a template from the resources and falls back to an empty object of the same name, both
// when the resource is absent and when instantiating it gives null. The component is added only if
// the template does not carry one.
template <class T>
T* CreateSoundtrackEngine(Engine::World& world, const char* resourceName)
{
    Engine::Object* o = nullptr;
    if (world.GetResources().Exists(resourceName))
        o = world.InstantiateTemplate(resourceName);
    if (!o)
        o = world.CreateObject(resourceName);
    // The engine object has to survive scene changes, or the soundtrack would be destroyed along
    // with the scene that first asked for it.
    world.DontDestroyOnLoad(o);
    T* t = o->GetComponent<T>();
    return t ? t : o->AddComponent<T>();
}
} // namespace

// Created on first use. The reference reads as empty once its object is destroyed, so the next
// call builds a new engine instead of returning a dead pointer.
Music* StateHandler::GetMusicEngine()
{
    if (!music)
        music = CreateSoundtrackEngine<Music>(GetWorld(), "MusicEngine");
    return music.Get();
}

Ambience* StateHandler::GetAmbienceEngine()
{
    if (!ambience)
        ambience = CreateSoundtrackEngine<Ambience>(GetWorld(), "AmbienceEngine");
    return ambience.Get();
}

void StateHandler::UpdateAllMaxVolumes()
{
    for (size_t i = 0; i < sounds.size(); ++i)
        if (Sound* s = sounds[i].Get())
            s->SetMaxVolume();
}

void StateHandler::IgnoreNavMeshCollisions()
{
    for (size_t i = 0; i < navMeshBases.size(); ++i)
        if (NavMeshBase* n = navMeshBases[i].Get())
            n->IgnoreNavMeshCollisions();
}

void StateHandler::LimitHotspotsToCamera(_Camera* camera)
{
    // A null camera leaves the hotspots as they were; it does not lift an earlier limit.
    if (!camera)
        return;
    for (size_t i = 0; i < hotspots.size(); ++i)
        if (Hotspot* h = hotspots[i].Get())
            h->LimitToCamera(camera);
}

// ---- Registration ----

template <class T>
void StateHandler::AddUnique(std::vector<Engine::Ref<T>>& list, T* o)
{
    if (!o)
        return;
    // Compares addresses, so registering the same object twice keeps its first place and it is
    // called once per pass.
    for (auto& r : list)
        if (r.Get() == o)
            return;
    list.emplace_back(o);
}

template <class T>
void StateHandler::RemoveFrom(std::vector<Engine::Ref<T>>& list, T* o)
{
    // Removes by address and keeps the order of the rest. An object that is not in the list
    // changes nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [o](const Engine::Ref<T>& r) { return r.Get() == o; }), list.end());
}

// Returns a separate vector of plain pointers, so the caller may register or unregister objects
// while looping over it. The pointers do not follow an object's destruction and should not be
// stored.
template <class T>
std::vector<T*> StateHandler::Alive(const std::vector<Engine::Ref<T>>& list)
{
    std::vector<T*> out;
    for (auto& r : list)
        if (T* t = r.Get())
            out.push_back(t);
    return out;
}

void StateHandler::Register(ArrowPrompt* o) { AddUnique(arrowPrompts, o); }
void StateHandler::Unregister(ArrowPrompt* o) { RemoveFrom(arrowPrompts, o); }
void StateHandler::Register(DragBase* o) { AddUnique(dragBases, o); }
void StateHandler::Unregister(DragBase* o) { RemoveFrom(dragBases, o); }
void StateHandler::Register(Parallax2D* o) { AddUnique(parallax2Ds, o); }
void StateHandler::Unregister(Parallax2D* o) { RemoveFrom(parallax2Ds, o); }
void StateHandler::Register(Hotspot* o) { AddUnique(hotspots, o); }
void StateHandler::Unregister(Hotspot* o) { RemoveFrom(hotspots, o); }
void StateHandler::Register(Highlight* o) { AddUnique(highlights, o); }
void StateHandler::Unregister(Highlight* o) { RemoveFrom(highlights, o); }
void StateHandler::Register(_Camera* o) { AddUnique(cameras, o); }
void StateHandler::Unregister(_Camera* o) { RemoveFrom(cameras, o); }
void StateHandler::Register(Sound* o) { AddUnique(sounds, o); }
void StateHandler::Unregister(Sound* o) { RemoveFrom(sounds, o); }
void StateHandler::Register(LimitVisibility* o) { AddUnique(limitVisibilitys, o); }
void StateHandler::Unregister(LimitVisibility* o) { RemoveFrom(limitVisibilitys, o); }
void StateHandler::Register(Char* o) { AddUnique(characters, o); }
void StateHandler::Unregister(Char* o) { RemoveFrom(characters, o); }
void StateHandler::Register(SortingMap* o) { AddUnique(sortingMaps, o); }
void StateHandler::Unregister(SortingMap* o) { RemoveFrom(sortingMaps, o); }

void StateHandler::Register(FollowSortingMap* o)
{
    // Has to be worked out before AddUnique, after which the object would be found in every case.
    // The first registration calls UpdateSortingMap; a repeated one does not.
    bool had = std::any_of(followSortingMaps.begin(), followSortingMaps.end(), [o](auto& r) { return r.Get() == o; });
    AddUnique(followSortingMaps, o);
    if (o && !had)
        o->UpdateSortingMap();
}
void StateHandler::Unregister(FollowSortingMap* o) { RemoveFrom(followSortingMaps, o); }

void StateHandler::Register(NavMeshBase* o)
{
    bool had = std::any_of(navMeshBases.begin(), navMeshBases.end(), [o](auto& r) { return r.Get() == o; });
    AddUnique(navMeshBases, o);
    // OnRegister runs once the object is in the list, so code it reaches can already find it
    // there, as IgnoreNavMeshCollisions does.
    if (o && !had)
        o->OnRegister();
}
void StateHandler::Unregister(NavMeshBase* o) { RemoveFrom(navMeshBases, o); }

void StateHandler::Register(BackgroundCamera* o)
{
    bool had = std::any_of(backgroundCameras.begin(), backgroundCameras.end(), [o](auto& r) { return r.Get() == o; });
    AddUnique(backgroundCameras, o);
    // Only a new entry gets its rectangle updated here. After an Unregister the object counts as
    // new, so registering it again updates the rectangle again.
    if (o && !had)
        o->UpdateRect();
}
void StateHandler::Unregister(BackgroundCamera* o) { RemoveFrom(backgroundCameras, o); }

std::vector<Char*> StateHandler::Characters() const { return Alive(characters); }
std::vector<FollowSortingMap*> StateHandler::FollowSortingMaps() const { return Alive(followSortingMaps); }
std::vector<SortingMap*> StateHandler::SortingMaps() const { return Alive(sortingMaps); }
std::vector<BackgroundCamera*> StateHandler::BackgroundCameras() const { return Alive(backgroundCameras); }
std::vector<Hotspot*> StateHandler::GetHotSpotList() const { return Alive(hotspots); }

} // namespace Vask
