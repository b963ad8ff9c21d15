/*
 * Runs the drawer as one flag, `state`, mirrored into an animator, and closes it when a scene
 * loads, the journal is opened, or the per-frame test finds the game busy. A button press that is
 * not blocked switches movement, cursor and interaction off; for the inventory button, what it
 * took is remembered in the `owns` flags and the matching release gives back just that. Presses
 * and releases therefore have to arrive in pairs. The component outlives scene loads through the
 * persistent instance helpers, and separately draws the selected item at the pointer.
 */
#include "game/shell/InventoryUI.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/actions/ActionListManager.h"
#include "framework/characters/Player.h"
#include "framework/core/GameState.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/input/CursorManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "game/journal/JournalUI.h"
#include "game/shell/PersistentSingleton.h"
#include "game/shell/ShellAudio.h"

InventoryUI* InventoryUI::instance = nullptr;

namespace {

bool GameplayBlocked()
{
    Vask::ActionListManager* lists = Vask::KickStarter::actionListManager();
    return lists && lists->IsGameplayBlocked();
}

} // namespace

void InventoryUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("anim", anim);
    v.Field("state", state);
    v.Field("journalButton", journalButton);
    v.Field("inventoryButton", inventoryButton);
    v.Field("journalImage", journalImage);
    v.Field("inventoryImage", inventoryImage);
    v.Field("journalIconAnim", journalIconAnim);
    v.Field("inventoryIconAnim", inventoryIconAnim);
    v.Field("journalOpenSFX", journalOpenSFX);
    v.Field("inventoryOpenSFX", inventoryOpenSFX);
    v.Field("itemAquireSFX", itemAquireSFX);
}

void InventoryUI::Awake() { ClaimPersistentInstance(instance, *this); }

void InventoryUI::Start() { KeepPersistentInstance(instance, *this); }

void InventoryUI::OnEnable()
{
    // The component survives scene loads, so the drawer has to be closed by hand for the new
    // scene. The callback holds a reference it tests first, not a bare `this`, so a call after the
    // component is gone does nothing.
    sceneLoadedListener = GetWorld().OnSceneLoaded([self = Engine::Ref<InventoryUI>(this)](Engine::Scene&, Engine::LoadSceneMode) {
        if (InventoryUI* ui = self.Get()) {
            Engine::Log::Info("Case6");
            ui->CloseInventory();
        }
    });
}

void InventoryUI::OnDisable() { GetWorld().RemoveCallback(sceneLoadedListener); }

void InventoryUI::OnDestroy() { ReleasePersistentInstance(instance, *this); }

void InventoryUI::Update()
{
    // Scenes without a player (the opening, minigames) show the first look and never test for walking.
    Vask::Player* player = Vask::KickStarter::player();
    const bool herman = player && player->GetName() == "Herman";
    for (Engine::Animator* a : {inventoryIconAnim.Get(), journalIconAnim.Get()})
        if (a)
            a->SetBool("IsHerman", herman);
    CheckCloseInventoryCondition();
}

void InventoryUI::CheckCloseInventoryCondition()
{
    Vask::Player* player = Vask::KickStarter::player();
    Vask::PlayerInput* input = Vask::KickStarter::playerInput();
    Vask::StateHandler* stateHandler = Vask::KickStarter::stateHandler();
    // This matches just the moment between the order and the first step: a path exists but the
    // speed is still exactly 0. Once the player moves, the test fails, so the drawer can be opened
    // during a walk.
    const bool walkOrdered = player && player->IsPathfinding() && player->GetMoveSpeed() == 0.0f;
    const bool conversation = input && input->IsInConversation();
    const bool cutscene = stateHandler && stateHandler->gameState() == Vask::GameState::Cutscene;
    // The test runs on each update and closing twice does no harm, so a drawer opened during a
    // conversation is shut again by the next update.
    if (walkOrdered || conversation || cutscene)
        CloseInventory();
}

void InventoryUI::OpenInventory()
{
    // Items may have come or gone since the box was last laid out.
    if (Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus())
        if (Vask::Menu* inventory = menus->GetMenuWithName("Inventory"))
            inventory->Recalculate();
    // The flag is set even without an animator, so the button still alternates between opening and
    // closing.
    state = true;
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Open", true);
    Engine::Log::Info("Open");
}

void InventoryUI::CloseInventory()
{
    state = false;
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Open", false);
}

void InventoryUI::SwitchSystemsOff()
{
    Vask::StateHandler* s = Vask::KickStarter::stateHandler();
    if (!s)
        return;
    // Must be read before the calls below switch the systems off. A system is owned if it was on
    // at the press, or was already owned: on a second press without a release between, movement is
    // already off, and without the `||` the claim would be lost and the release would leave
    // movement off.
    ownsMovement = ownsMovement || !s->movementIsOff;
    ownsCursor = ownsCursor || !s->cursorIsOff;
    ownsInteraction = ownsInteraction || !s->interactionIsOff;
    s->SetMovementSystem(false);
    s->SetCursorSystem(false);
    s->SetInteractionSystem(false);
}

void InventoryUI::Play(const std::shared_ptr<Engine::AudioClip>& clip)
{
    Engine::AudioSource* source = DefaultSoundSource();
    audiosource = source;
    PlayThrough(source, clip);
}

void InventoryUI::ToggleButton()
{
    // A blocked press returns before any system is switched off, so its release has nothing to
    // hand back.
    if (GameplayBlocked())
        return;
    if (state) {
        Engine::Log::Info("Case5");
        CloseInventory();
    } else {
        OpenInventory();
        // The badge goes when the drawer opens, not when it closes, so an item that arrives while
        // the drawer is open keeps its badge until the next opening.
        if (Engine::Animator* a = inventoryIconAnim.Get())
            a->SetBool("IsNew", false);
    }
    // The tap that works the drawer must not also walk or interact.
    SwitchSystemsOff();
    Play(inventoryOpenSFX);
}

void InventoryUI::ReleaseButton()
{
    // A release during a cutscene still hands back what the press took, or the systems would stay off.
    Vask::StateHandler* s = Vask::KickStarter::stateHandler();
    // With no state handler the flags stay set, so a later release can still hand the systems
    // back.
    if (!s)
        return;
    // A system that something else had switched off before the press is not owned and stays off.
    if (ownsMovement)
        s->SetMovementSystem(true);
    if (ownsCursor)
        s->SetCursorSystem(true);
    if (ownsInteraction)
        s->SetInteractionSystem(true);
    // Cleared so that a release without a new press changes nothing.
    ownsMovement = ownsCursor = ownsInteraction = false;
}

void InventoryUI::OpenJournalUI()
{
    if (GameplayBlocked())
        return;
    // The journal menu's off list switches these back on, so the drawer does not keep them.
    if (Vask::StateHandler* s = Vask::KickStarter::stateHandler()) {
        s->SetMovementSystem(false);
        s->SetCursorSystem(false);
        s->SetInteractionSystem(false);
    }
    if (Engine::Animator* a = journalIconAnim.Get())
        a->SetBool("IsNew", false);
    Engine::Log::Info("Case7");
    CloseInventory();
    Play(journalOpenSFX);
    if (JournalUI* book = JournalUI::instance)
        book->UpdateJournal();
}

void InventoryUI::PlayItemAquireAnim()
{
    if (Engine::Animator* a = inventoryIconAnim.Get())
        a->SetBool("IsNew", true);
    Play(itemAquireSFX);
    Engine::Log::Info("PlayItemAquireAnim");
}

void InventoryUI::Gui() { CustomDrawIcon(); }

void InventoryUI::CustomDrawIcon()
{
    Vask::RuntimeInventory* inventory = Vask::KickStarter::runtimeInventory();
    Vask::InvItem* item = inventory ? inventory->SelectedItem() : nullptr;
    // An item without a picture name draws nothing here.
    if (!item || item->tex.empty())
        return;
    auto texture = GetWorld().GetResources().Load<Engine::Texture>(item->tex, false);
    if (!texture)
        return;
    Vask::CursorManager* cursors = Vask::KickStarter::cursorManager();
    // The size is a fraction of the screen's width: 0.06 on a screen 1920 pixels wide gives a
    // square of 115.2 pixels.
    const float size = (cursors ? cursors->inventoryCursorSize : 0.06f) * static_cast<float>(Engine::Screen::Width());
    Engine::Vec2 gui = Engine::Screen::ScreenToGui(Engine::Input::MousePosition());
    // GUI coordinates grow downwards, so subtracting moves the picture up. With the 115.2 pixel
    // square, it reaches from 107.6 pixels above the pointer to 7.6 below it.
    gui.y -= 50.0f;
    Engine::Gui::DrawTexture(Engine::Rect{gui.x - size / 2, gui.y - size / 2, size, size}, texture.get(), Engine::ScaleMode::ScaleToFit);
}
