/*
 * Implements small story actions that change the camera, sprites, player, speech placement and
 * menus. Their Run methods end in OneFrame, which uses isRunning to tell the first call from the
 * second. Some do their work only while isRunning is false; those with an Apply method repeat it
 * on both calls. FirstTimeCheck differs: it answers a condition from the key-value store and has
 * no Run here.
 */
#include "game/actions/GameActions.h"

#include "engine/animation/Animator.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/PlayerMenus.h"
#include "game/shell/InventoryUI.h"
#include "game/shell/SpeechScreens.h"

namespace {

/// The one-frame form shared by the game's actions: work on the first call, done on the second.
float OneFrame(Vask::Action& action)
{
    if (!action.isRunning) {
        action.isRunning = true;
        return action.defaultPauseTime();
    }
    // Clearing the flag lets the same action start afresh when its list runs again; the 0 marks it
    // as done.
    action.isRunning = false;
    return 0.0f;
}

} // namespace

// ---------------------------------------------------------------- ChangeCameraBGColorAction

ChangeCameraBGColorAction::ChangeCameraBGColorAction()
{
    title = "ChangeCameraBGColorAction";
    description = "Changes the main camera's background colour";
}

void ChangeCameraBGColorAction::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("customColor", customColor);
}

void ChangeCameraBGColorAction::Apply() const
{
    Vask::MainCamera* main = Vask::KickStarter::mainCamera();
    // The camera is expected on the same object as the MainCamera component; either one missing
    // ends in the warning below.
    Engine::Camera* camera = main ? main->GetObject().GetComponent<Engine::Camera>() : nullptr;
    if (!camera) {
        Engine::Log::Warning("ChangeCameraBGColorAction: no main camera");
        return;
    }
    camera->backgroundColor = customColor;
}

float ChangeCameraBGColorAction::Run()
{
    // Runs on both calls. The second sets the same colour again, overriding a change made during
    // the pause.
    Apply();
    return OneFrame(*this);
}

// ---------------------------------------------------------------- ChangeSpriteAction

ChangeSpriteAction::ChangeSpriteAction()
{
    title = "ChangeSpriteAction";
    description = "Shows another sprite on an object";
}

void ChangeSpriteAction::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("gO", gO);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    Engine::SpriteField(v, "sprite", sprite);
}

void ChangeSpriteAction::AssignValues(std::vector<Vask::ActionParameter>* parameters)
{
    // Must run before Run, which reads only runtimeObject and never gO itself. AssignFile resolves
    // it from the parameter, the constant ID and the direct reference.
    runtimeObject = AssignFile(parameters, parameterID, constantID, gO.Get());
}

float ChangeSpriteAction::Run()
{
    // Only the first call sets the sprite, so a change made by something else during the pause is
    // kept.
    if (!isRunning) {
        Engine::SpriteRenderer* renderer = runtimeObject ? runtimeObject->GetComponent<Engine::SpriteRenderer>() : nullptr;
        if (renderer)
            renderer->sprite = sprite;
        else
            Engine::Log::Warning("ChangeSpriteAction: no object with a sprite renderer is set");
    }
    return OneFrame(*this);
}

// ---------------------------------------------------------------- CustomHaltAction

CustomHaltAction::CustomHaltAction()
{
    title = "CustomHaltAction";
    description = "Stops the player where it stands";
}

float CustomHaltAction::Run()
{
    // The path is ended once; one that starts during the pause is not cut short by the second
    // call.
    if (!isRunning) {
        if (Vask::Player* player = Vask::KickStarter::player())
            player->EndPath();
        else
            Engine::Log::Warning("CustomHaltAction: there is no player to halt");
    }
    return OneFrame(*this);
}

// ---------------------------------------------------------------- CustomSetSpeechPosition

CustomSetSpeechPosition::CustomSetSpeechPosition()
{
    title = "CustomSetSpeechPosition";
    description = "Places the player's speech above or below the player";
}

void CustomSetSpeechPosition::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("positionType", positionType);
    v.Field("dir", dir);
}

// Not const, because Top and Bottom overwrite dir with their fixed offsets. Any other position
// type uses dir as it was authored.
void CustomSetSpeechPosition::Apply()
{
    Vask::Player* player = Vask::KickStarter::player();
    if (!player) {
        Engine::Log::Warning("CustomSetSpeechPosition: there is no player");
        return;
    }
    Engine::Vec3 p = player->GetSpeechScreenPosition(true);
    if (positionType == SpeechPositionEnum::Top)
        dir = {0, 3.5f};
    else if (positionType == SpeechPositionEnum::Bottom)
        dir = {0, -1};
    Engine::Object* anchor = player->speechMenuPlacement.Get();
    if (!anchor) {
        Engine::Log::Warning("CustomSetSpeechPosition: the player has no speech anchor");
        return;
    }
    // With p at (2, 1), Top puts the anchor at (2, 4.5) and Bottom at (2, 0). The sum is set as a
    // local position, so it is relative to the anchor's parent, and z becomes 0.
    anchor->transform.SetLocalPosition({p.x + dir.x, p.y + dir.y, 0});
}

float CustomSetSpeechPosition::Run()
{
    // The position is worked out again on the second call, so a player who moved during the pause
    // gets the anchor placed from the new position.
    Apply();
    return OneFrame(*this);
}

// ---------------------------------------------------------------- FirstTimeCheck

FirstTimeCheck::FirstTimeCheck()
{
    title = "FirstTimeCheck";
    description = "True only the first time the game is ever opened on this device";
}

// Asking uses up the answer: the first call that finds the key unset or at 1 returns true and
// stores 0, and later calls return false. All FirstTimeCheck actions share this key, so only the
// first one evaluated succeeds.
bool FirstTimeCheck::CheckCondition()
{
    // Without a world there is no store to ask; the answer is false and the first time is not used
    // up.
    Engine::World* world = Engine::World::Current();
    if (!world)
        return false;
    constexpr std::string_view key = "FIRSTTIMEOPENING";
    Engine::KeyValueStore& store = world->GetKeyValueStore();
    int value = store.GetInt(key, 1);
    if (value == 1) {
        store.SetInt(key, 0);
        // Saved at once, so the answer does not depend on a later save by other code.
        store.Save();
    }
    return value == 1;
}

// ---------------------------------------------------------------- ChangeInventoryButtonStateAction

ChangeInventoryButtonStateAction::ChangeInventoryButtonStateAction()
{
    title = "ChangeInventoryButtonStateAction";
    description = "Shows or hides the journal or inventory button";
}

void ChangeInventoryButtonStateAction::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("state", state);
    v.Field("uiType", uiType);
}

float ChangeInventoryButtonStateAction::Run()
{
    // Other UI types change nothing but still take the one-frame pause.
    if (!isRunning && (uiType == UIType::JournalButton || uiType == UIType::InventoryButton)) {
        const bool journal = uiType == UIType::JournalButton;
        InventoryUI* ui = InventoryUI::instance;
        // The icon's animator and the menu button are two separate targets. Each is looked up and
        // warned about on its own, so one missing does not stop the other from being set.
        Engine::Animator* icon = ui ? (journal ? ui->journalIconAnim.Get() : ui->inventoryIconAnim.Get()) : nullptr;
        // The animator flag has the opposite sense to state: showing the button (true) sets
        // "Invisible" to false.
        if (icon)
            icon->SetBool("Invisible", !state);
        else
            Engine::Log::Warning("ChangeInventoryButtonStateAction: no inventory screen with that icon");
        Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
        // The field itself is set: the drawer's layout does not change.
        if (Vask::MenuElement* element = menus ? menus->GetElementWithName("Inventory", journal ? "OpenJournal" : "Open") : nullptr)
            element->isVisible = state;
        else
            Engine::Log::Warning("ChangeInventoryButtonStateAction: the menu \"Inventory\" has no such button");
        // Logs the requested state, even when a target above was missing.
        Engine::Log::Info(std::string(journal ? "JournalButton State :" : "InventoryButton State :") + (state ? "True" : "False"));
    }
    return OneFrame(*this);
}

// ---------------------------------------------------------------- SubtitlePosition

SubtitlePosition::SubtitlePosition()
{
    title = "SubtitlePosition";
    description = "Places subtitles at the top or bottom, or above the speaker";
}

void SubtitlePosition::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("subtitleType", subtitleType);
}

// Switches between two displays: the subtitle panel with its speaker and line, and the text above
// the character. Each part is tested for null separately, so those that exist are still updated
// after the warning.
void SubtitlePosition::Apply() const
{
    Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus();
    if (!menus)
        return;
    Vask::Menu* subtitles = menus->GetMenuWithName("Subtitles");
    Vask::MenuElement* speaker = subtitles ? subtitles->GetElementWithName("Speaker") : nullptr;
    Vask::MenuElement* line = subtitles ? subtitles->GetElementWithName("Line") : nullptr;
    Vask::MenuElement* above = menus->GetElementWithName("CharacterAboveSubtitlesUI", "Dialogue");
    Engine::Object* canvas = subtitles ? subtitles->GetCanvasObject() : nullptr;
    SubtitlesUI* panel = canvas ? canvas->GetComponentInChildren<SubtitlesUI>(true) : nullptr;
    if (!speaker || !line || !above)
        Engine::Log::Warning("SubtitlePosition: the subtitle menus are missing an element");
    const bool overSpeaker = subtitleType == SubtitleTypeEnum::Speaker;
    // Speaker turns the panel off, Top moves it up, and any other value goes to the bottom.
    if (panel) {
        if (overSpeaker)
            panel->TurnOff();
        else if (subtitleType == SubtitleTypeEnum::Top)
            panel->ChangeTop();
        else
            panel->ChangeBottom();
    }
    for (Vask::MenuElement* e : {speaker, line})
        if (e) {
            // Visibility here is the reverse of the element above the character, so the two
            // displays are not marked visible together. Speech is cleared on both sides, whichever
            // is being shown.
            e->isVisible = !overSpeaker;
            e->ClearSpeech();
        }
    if (above) {
        above->ClearSpeech();
        above->isVisible = overSpeaker;
    }
}

float SubtitlePosition::Run()
{
    // Applied on both calls, so ClearSpeech also runs again when the pause is over.
    Apply();
    return OneFrame(*this);
}

// Has no guard of its own against repeated calls; RegisterGameTypes calls it behind its static
// flag.
void RegisterGameActions()
{
    Vask::RegisterAction<ChangeCameraBGColorAction>();
    Vask::RegisterAction<ChangeSpriteAction>();
    Vask::RegisterAction<CustomHaltAction>();
    Vask::RegisterAction<CustomSetSpeechPosition>();
    Vask::RegisterAction<FirstTimeCheck>();
    Vask::RegisterAction<ChangeInventoryButtonStateAction>();
    Vask::RegisterAction<SubtitlePosition>();
}
