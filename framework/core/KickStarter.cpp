/*
 * Finds, caches and hands out the framework's shared parts, and runs the start-up of each scene.
 * Managers come from the References asset, global components from the persistent engine object,
 * and scene components from the object carrying SceneSettings. The accessors share one
 * process-wide cache and look a part up again when its entry is empty. OnAwake drops the object
 * references, reloads References, settles which player the scene uses, and makes sure the
 * persistent engine exists. ResetPlayer swaps the player, while ClearVariables and ResetAll empty
 * the cache to different depths.
 */
#include "framework/core/KickStarter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActionsManager.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/References.h"
#include "framework/core/SaveLink.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/input/CursorManager.h"
#include "framework/input/DragBase.h"
#include "framework/input/PlayerCursor.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerMovement.h"
#include "framework/input/PlayerQTE.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuSystem.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/Options.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/MultiSceneChecker.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneManager.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariablesManager.h"

#include <nlohmann/json.hpp>

namespace Vask {

namespace {

// The single store behind the static accessors. Manager assets are held by shared_ptr and so stay
// alive while cached; scene objects and components are held as Engine::Ref and tested through
// Get() on each access. A new field needs a decision in ClearVariables, which copies only the
// entries that must survive a scene start.
struct Caches {
    std::shared_ptr<References> references;
    // Records that a load was attempted, not that it succeeded, so a missing References asset is
    // not searched for on every manager lookup.
    bool referencesLoaded = false;
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<SettingsManager> settingsManager;
    std::shared_ptr<ActionsManager> actionsManager;
    std::shared_ptr<VariablesManager> variablesManager;
    std::shared_ptr<InventoryManager> inventoryManager;
    std::shared_ptr<SpeechManager> speechManager;
    std::shared_ptr<CursorManager> cursorManager;
    std::shared_ptr<MenuManager> menuManager;

    // These entries belong to the persistent engine object and are filled by OnPersistent.
    Engine::Ref<Engine::Object> persistentEngine;
    Engine::Ref<Options> options;
    Engine::Ref<RuntimeInventory> runtimeInventory;
    Engine::Ref<RuntimeVariables> runtimeVariables;
    Engine::Ref<PlayerMenus> playerMenus;
    Engine::Ref<StateHandler> stateHandler;
    Engine::Ref<SceneChanger> sceneChanger;
    Engine::Ref<SaveSystem> saveSystem;
    Engine::Ref<LevelStorage> levelStorage;
    Engine::Ref<RuntimeLanguages> runtimeLanguages;
    Engine::Ref<RuntimeDocuments> runtimeDocuments;
    Engine::Ref<ActionListAssetManager> actionListAssetManager;

    // These entries belong to the scene's game engine object. A component added here also needs a
    // Reset in SetGameEngine, or its accessor could go on returning the previous object's
    // component.
    Engine::Ref<Engine::Object> gameEngine;
    Engine::Ref<MenuSystem> menuSystem;
    Engine::Ref<Dialog> dialog;
    Engine::Ref<PlayerInput> playerInput;
    Engine::Ref<PlayerInteraction> playerInteraction;
    Engine::Ref<PlayerMovement> playerMovement;
    Engine::Ref<PlayerCursor> playerCursor;
    Engine::Ref<PlayerQTE> playerQTE;
    Engine::Ref<SceneSettings> sceneSettings;
    Engine::Ref<NavigationManager> navigationManager;
    Engine::Ref<ActionListManager> actionListManager;
    Engine::Ref<LocalVariables> localVariables;
    Engine::Ref<MenuPreview> menuPreview;
    Engine::Ref<EventManager> eventManager;
    Engine::Ref<KickStarter> kickStarter;

    // Player and camera sit on neither engine object. They have their own lookups and are left
    // alone when SetGameEngine changes the object.
    Engine::Ref<Player> player;
    Engine::Ref<MainCamera> mainCamera;
};

Caches& C()
{
    // Built on first use and kept for the life of the process, so it outlives individual worlds;
    // ResetAll empties it between them.
    static Caches caches;
    return caches;
}

Engine::World* W()
{
    // Can be null when no world is current, which is why callers test it before searching or
    // creating anything.
    return Engine::World::Current();
}

// Returns the cached component if its reference still resolves, otherwise asks the persistent
// engine object for it. A failed lookup leaves the cache empty, so a component added later is
// found by the next call. It never creates the engine; EnsurePersistentEngine does that.
template <class T>
T* OnPersistent(Engine::Ref<T>& cache)
{
    if (T* t = cache.Get())
        return t;
    Engine::Object* engine = KickStarter::persistentEngine();
    if (!engine)
        return nullptr;
    T* t = engine->GetComponent<T>();
    cache = t;
    return t;
}

// Same scheme as OnPersistent, but against the scene's game engine object. The result is null
// until a scene with SceneSettings is present or SetGameEngine has been given an object.
template <class T>
T* OnGameEngine(Engine::Ref<T>& cache)
{
    if (T* t = cache.Get())
        return t;
    Engine::Object* engine = KickStarter::gameEngine();
    if (!engine)
        return nullptr;
    T* t = engine->GetComponent<T>();
    cache = t;
    return t;
}

// The cached manager wins; References is consulted only while the cache is empty. That is what
// lets a manager given through a setter override the asset's. The field argument is a pointer to
// member, so one template serves all manager types.
template <class T>
T* Manager(std::shared_ptr<T>& cache, std::shared_ptr<T> References::*field)
{
    if (!cache)
        if (auto refs = KickStarter::references())
            cache = (*refs).*field;
    return cache.get();
}

/// Where a missing manager is expected: the References field and the asset file it names.
std::string MissingManager(const std::string& title, const std::string& field, const std::string& file)
{
    // For example, "Menu", "menuManager" and "Menus" name the field "menuManager" and the file
    // resources/managers/Menus.asset.json. The file name is passed separately because it need not
    // match the title.
    return "No " + title + " Manager found - please set one in resources/References.asset.json: \"" + field +
           "\" names its asset (such as \"managers/" + file + "\" for resources/managers/" + file + ".asset.json)";
}

/// An inventory asset written before item handling moved to the settings asset still plays: its settings are
/// taken over (unless the settings asset sets its own) and cleared, so the warning comes once.
void MoveInventorySettings(InventoryManager& inventory, SettingsManager& settings)
{
    const std::string file = "resources/" + (inventory.name.empty() ? std::string("managers/Inventory") : inventory.name) + ".asset.json";
    // Equality with a default-built InventorySettings counts as "not set", so a settings asset
    // that spells out only default values is also overwritten by the inventory asset's.
    if (settings.inventorySettings == InventorySettings{}) {
        settings.inventorySettings = inventory.settings;
        VaskDebug::LogWarning(file + ": \"settings\" is read from the settings asset now - move its fields there; they are used this time");
    } else {
        VaskDebug::LogWarning(file + ": \"settings\" is ignored, since the settings asset sets the inventory's settings");
    }
    // The manager stays cached across scenes, and OnAwake calls this function only for settings
    // that differ from the defaults. Clearing them keeps the next scene start from repeating the
    // move and its warning.
    inventory.settings = InventorySettings{};
}

/// Name of a template's root object ("" when unknown).
std::string TemplateRootName(const std::string& resourceName)
{
    // Reads the name from the template's JSON without instantiating it. An empty result means no
    // world, no resource name, no template or a root that is not a JSON object; a root lacking a
    // string "name" yields "Object" instead.
    Engine::World* world = W();
    if (!world || resourceName.empty())
        return {};
    auto tpl = world->GetResources().LoadTemplate(resourceName, false);
    const auto* j = tpl ? static_cast<const nlohmann::json*>(tpl->Json()) : nullptr;
    if (!j || !j->is_object())
        return {};
    auto it = j->find("name");
    return it != j->end() && it->is_string() ? it->get<std::string>() : std::string("Object");
}

// Fallback for projects without a usable template. The components added match the accessors that
// go through OnPersistent, so a new persistent accessor needs its component added here too, or it
// returns null in such projects.
Engine::Object* BuildDefaultPersistentEngine(Engine::World& world)
{
    // Lives as long as the process and is not part of Caches, so ResetAll does not bring the
    // message back.
    static bool warned = false;
    if (!warned)
        Engine::Log::Warning("No \"PersistentEngine\" template found - building the persistent engine with the standard components.");
    warned = true;
    Engine::Object* o = world.CreateObject("PersistentEngine");
    o->AddComponent<Options>();
    o->AddComponent<RuntimeInventory>();
    o->AddComponent<RuntimeVariables>();
    o->AddComponent<PlayerMenus>();
    // Required for more than its own work: persistentEngine() recognises the engine object by this
    // component.
    o->AddComponent<StateHandler>();
    o->AddComponent<SceneChanger>();
    o->AddComponent<SaveSystem>();
    o->AddComponent<LevelStorage>();
    o->AddComponent<RuntimeLanguages>();
    o->AddComponent<RuntimeDocuments>();
    o->AddComponent<ActionListAssetManager>();
    return o;
}

} // namespace

// ---- Component ----

void KickStarter::Awake()
{
    // Only reports the problem; start-up does not stop here.
    if (!GetObject().GetComponent<MultiSceneChecker>())
        VaskDebug::LogError("A MultiSceneChecker component must be attached to the GameEngine object.", &GetObject());
}

// The StateHandler lives on the persistent engine and can outlast this scene's game engine, so it
// is told to let go of it. It may already be gone when the whole world is torn down, hence the
// test.
void KickStarter::OnDestroy()
{
    if (StateHandler* s = stateHandler())
        s->UnregisterWithGameEngine();
}

// ---- Managers ----

std::shared_ptr<References> KickStarter::references()
{
    // Tries the asset once and remembers the attempt. Without a world nothing is marked as tried,
    // so a call made too early does not block a later one. OnAwake and ResetAll clear the mark and
    // allow a fresh load.
    Caches& c = C();
    if (!c.references && !c.referencesLoaded)
        if (Engine::World* world = W()) {
            c.referencesLoaded = true;
            if (world->GetResources().Exists("References"))
                c.references = world->GetResources().Load<References>("References", false);
        }
    return c.references;
}

// Each manager accessor can return null, either because References is absent or because its field
// is empty. The lookup is then repeated on the next call.
SceneManager* KickStarter::sceneManager() { return Manager(C().sceneManager, &References::sceneManager); }
SettingsManager* KickStarter::settingsManager() { return Manager(C().settingsManager, &References::settingsManager); }
ActionsManager* KickStarter::actionsManager() { return Manager(C().actionsManager, &References::actionsManager); }
VariablesManager* KickStarter::variablesManager() { return Manager(C().variablesManager, &References::variablesManager); }
InventoryManager* KickStarter::inventoryManager() { return Manager(C().inventoryManager, &References::inventoryManager); }
SpeechManager* KickStarter::speechManager() { return Manager(C().speechManager, &References::speechManager); }
CursorManager* KickStarter::cursorManager() { return Manager(C().cursorManager, &References::cursorManager); }
MenuManager* KickStarter::menuManager() { return Manager(C().menuManager, &References::menuManager); }

// The setters replace the cached manager without touching References. The replacement survives
// ClearVariables, and so scene changes, until ClearManagerCache or ResetAll; passing null makes
// the next access read References again.
void KickStarter::SetSceneManager(std::shared_ptr<SceneManager> m) { C().sceneManager = std::move(m); }
void KickStarter::SetSettingsManager(std::shared_ptr<SettingsManager> m) { C().settingsManager = std::move(m); }
void KickStarter::SetActionsManager(std::shared_ptr<ActionsManager> m) { C().actionsManager = std::move(m); }
void KickStarter::SetVariablesManager(std::shared_ptr<VariablesManager> m) { C().variablesManager = std::move(m); }
void KickStarter::SetInventoryManager(std::shared_ptr<InventoryManager> m) { C().inventoryManager = std::move(m); }
void KickStarter::SetSpeechManager(std::shared_ptr<SpeechManager> m) { C().speechManager = std::move(m); }
void KickStarter::SetCursorManager(std::shared_ptr<CursorManager> m) { C().cursorManager = std::move(m); }
void KickStarter::SetMenuManager(std::shared_ptr<MenuManager> m) { C().menuManager = std::move(m); }

// Makes every manager accessor read its References field again, which also drops managers given
// through the setters. The References asset itself stays cached, so this does not reload it from
// disk.
void KickStarter::ClearManagerCache()
{
    Caches& c = C();
    c.sceneManager.reset();
    c.settingsManager.reset();
    c.actionsManager.reset();
    c.variablesManager.reset();
    c.inventoryManager.reset();
    c.speechManager.reset();
    c.cursorManager.reset();
    c.menuManager.reset();
}

// ---- Persistent components ----

Engine::Object* KickStarter::persistentEngine()
{
    // Lookup only. A world that has no StateHandler yet gives null, and the accessors built on
    // this give null with it.
    Caches& c = C();
    if (Engine::Object* o = c.persistentEngine.Get())
        return o;
    Engine::World* world = W();
    if (!world)
        return nullptr;
    // An object that already carries a StateHandler is adopted.
    if (StateHandler* s = world->FindObjectOfType<StateHandler>(true)) {
        c.persistentEngine = &s->GetObject();
        return &s->GetObject();
    }
    return nullptr;
}

// All of these are null before the persistent engine exists. Start-up code that needs one must
// call EnsurePersistentEngine first, as OnAwake does before asking for the SceneChanger.
Options* KickStarter::options() { return OnPersistent(C().options); }
RuntimeInventory* KickStarter::runtimeInventory() { return OnPersistent(C().runtimeInventory); }
RuntimeVariables* KickStarter::runtimeVariables() { return OnPersistent(C().runtimeVariables); }
PlayerMenus* KickStarter::playerMenus() { return OnPersistent(C().playerMenus); }
StateHandler* KickStarter::stateHandler() { return OnPersistent(C().stateHandler); }
SceneChanger* KickStarter::sceneChanger() { return OnPersistent(C().sceneChanger); }
SaveSystem* KickStarter::saveSystem() { return OnPersistent(C().saveSystem); }
LevelStorage* KickStarter::levelStorage() { return OnPersistent(C().levelStorage); }
RuntimeLanguages* KickStarter::runtimeLanguages() { return OnPersistent(C().runtimeLanguages); }
RuntimeDocuments* KickStarter::runtimeDocuments() { return OnPersistent(C().runtimeDocuments); }
ActionListAssetManager* KickStarter::actionListAssetManager() { return OnPersistent(C().actionListAssetManager); }

// ---- Per-scene components ----

Engine::Object* KickStarter::gameEngine()
{
    // A dead or empty reference triggers the search inside SetGameEngine(nullptr). The result is
    // still null when no SceneSettings can be found.
    if (Engine::Object* o = C().gameEngine.Get())
        return o;
    SetGameEngine(nullptr);
    return C().gameEngine.Get();
}

// Has two uses. With an object, it adopts that object and forgets the old one's components. With
// null, it keeps an object already cached and otherwise searches for one, so null does not clear
// anything.
void KickStarter::SetGameEngine(Engine::Object* object)
{
    Caches& c = C();
    if (object) {
        c.gameEngine = object;
        // Components of the previous game engine may still be alive while scenes overlap, and
        // OnGameEngine would keep returning them. Resetting the references forces each to be
        // looked up on the new object.
        c.menuSystem.Reset();
        c.dialog.Reset();
        c.playerInput.Reset();
        c.playerInteraction.Reset();
        c.playerMovement.Reset();
        c.playerCursor.Reset();
        c.playerQTE.Reset();
        c.sceneSettings.Reset();
        c.navigationManager.Reset();
        c.actionListManager.Reset();
        c.localVariables.Reset();
        c.menuPreview.Reset();
        c.eventManager.Reset();
        c.kickStarter.Reset();
        return;
    }
    if (c.gameEngine)
        return;
    Engine::World* world = W();
    if (!world)
        return;
    Engine::Scene* active = world->GetActiveScene();
    // The active scene is searched first, so that with several scenes loaded its own SceneSettings
    // is preferred; the second search accepts one from elsewhere.
    SceneSettings* settings = world->FindObjectOfType<SceneSettings>(false, active);
    if (!settings)
        settings = world->FindObjectOfType<SceneSettings>(false);
    if (settings)
        c.gameEngine = &settings->GetObject();
}

MenuSystem* KickStarter::menuSystem() { return OnGameEngine(C().menuSystem); }
Dialog* KickStarter::dialog() { return OnGameEngine(C().dialog); }
PlayerInput* KickStarter::playerInput() { return OnGameEngine(C().playerInput); }
PlayerInteraction* KickStarter::playerInteraction() { return OnGameEngine(C().playerInteraction); }
PlayerMovement* KickStarter::playerMovement() { return OnGameEngine(C().playerMovement); }
PlayerCursor* KickStarter::playerCursor() { return OnGameEngine(C().playerCursor); }
PlayerQTE* KickStarter::playerQTE() { return OnGameEngine(C().playerQTE); }
SceneSettings* KickStarter::sceneSettings() { return OnGameEngine(C().sceneSettings); }
NavigationManager* KickStarter::navigationManager() { return OnGameEngine(C().navigationManager); }
ActionListManager* KickStarter::actionListManager() { return OnGameEngine(C().actionListManager); }
LocalVariables* KickStarter::localVariables() { return OnGameEngine(C().localVariables); }
MenuPreview* KickStarter::menuPreview() { return OnGameEngine(C().menuPreview); }
EventManager* KickStarter::eventManager() { return OnGameEngine(C().eventManager); }
KickStarter* KickStarter::kickStarter() { return OnGameEngine(C().kickStarter); }

Music* KickStarter::music()
{
    // The StateHandler owns the link to the music engine, so nothing is cached here.
    StateHandler* s = stateHandler();
    return s ? s->GetMusicEngine() : nullptr;
}

// Prefers the cached player, then searches. The component found first counts only if its object is
// tagged "Player"; otherwise the tag decides. This matters after ResetPlayer with delayed
// deletion, when the outgoing player still exists but is tagged "Untagged".
Player* KickStarter::player()
{
    Caches& c = C();
    if (Player* p = c.player.Get())
        return p;
    Engine::World* world = W();
    if (!world)
        return nullptr;
    Player* found = world->FindObjectOfType<Player>();
    if (!found || found->GetObject().tag != "Player") {
        found = nullptr;
        if (Engine::Object* tagged = world->FindWithTag("Player"))
            found = tagged->GetComponent<Player>();
    }
    c.player = found;
    return found;
}

// Null is accepted and empties the entry, so the next player() call searches again. The tag is not
// checked here, unlike in the search.
void KickStarter::SetPlayer(Player* p)
{
    C().player = p;
}

MainCamera* KickStarter::mainCamera()
{
    Caches& c = C();
    if (MainCamera* m = c.mainCamera.Get())
        return m;
    Engine::World* world = W();
    MainCamera* found = world ? world->FindObjectOfType<MainCamera>() : nullptr;
    if (found)
        c.mainCamera = found;
    return found;
}

// Null is ignored, so unlike SetPlayer this cannot be used to clear the entry.
void KickStarter::SetMainCamera(MainCamera* camera)
{
    if (camera)
        C().mainCamera = camera;
}

// Forgets every object and component reference while keeping References and the managers,
// including those given through setters. Nothing is destroyed: objects that still exist are found
// again on the next access.
void KickStarter::ClearVariables()
{
    Caches& c = C();
    Caches fresh;
    fresh.references = c.references;
    fresh.referencesLoaded = c.referencesLoaded;
    fresh.sceneManager = c.sceneManager;
    fresh.settingsManager = c.settingsManager;
    fresh.actionsManager = c.actionsManager;
    fresh.variablesManager = c.variablesManager;
    fresh.inventoryManager = c.inventoryManager;
    fresh.speechManager = c.speechManager;
    fresh.cursorManager = c.cursorManager;
    fresh.menuManager = c.menuManager;
    c = std::move(fresh);
}

// Goes further than ClearVariables by releasing References and the managers as well. Afterwards
// the assets are loaded afresh, through whichever world is then current.
void KickStarter::ResetAll()
{
    Caches& c = C();
    c = Caches{};
}

// ---- Start-up ----

Engine::Object* KickStarter::EnsurePersistentEngine()
{
    // Finds, or else creates, the persistent engine. The StateHandler's OnAwake runs on every
    // call, and one scene start may call this twice, so that method has to cope with being
    // repeated.
    Caches& c = C();
    if (Engine::Object* existing = persistentEngine()) {
        if (StateHandler* s = existing->GetComponent<StateHandler>())
            s->OnAwake();
        return existing;
    }
    Engine::World* world = W();
    if (!world)
        return nullptr;
    Engine::Object* engine = nullptr;
    if (world->GetResources().Exists("PersistentEngine"))
        engine = world->InstantiateTemplate("PersistentEngine");
    // Covers both a missing template and one that failed to instantiate.
    if (!engine)
        engine = BuildDefaultPersistentEngine(*world);
    // A fixed name replaces whatever the template or the instantiation gave the object.
    engine->name = "PersistentEngine";
    world->DontDestroyOnLoad(engine);
    // Cached before OnAwake runs, so accessors used from inside it already resolve to this object.
    c.persistentEngine = engine;
    if (StateHandler* s = engine->GetComponent<StateHandler>())
        s->OnAwake();
    else
        VaskDebug::LogWarning("Could not find StateHandler component on the PersistentEngine - is one attached?");
    return engine;
}

// Gives each scene in the build its own ID for a player placed in it. Build index 0 gives -2 and
// index 3 gives -5, so the result is never above -2. A missing scene, or one the build list does
// not know, shares -2 with index 0.
int KickStarter::GetLocalPlayerID()
{
    Engine::World* world = W();
    Engine::Scene* scene = world ? world->GetActiveScene() : nullptr;
    if (!scene)
        return -2;
    // While a scene's objects wake its build index may not be filled in yet; the build list knows it.
    int number = scene->buildIndex >= 0 ? scene->buildIndex : world->SceneBuildIndex(scene->name);
    return -2 - (number >= 0 ? number : 0);
}

// The ID is assigned before the save data is asked for, because that data is looked up by it. A
// scene visited before can thus restore its own local player.
void KickStarter::SetLocalPlayerID(Player* p)
{
    if (!p)
        return;
    p->ID = GetLocalPlayerID();
    SettingsManager* settings = settingsManager();
    if (settings && settings->playerSwitching == PlayerSwitching::Allow)
        VaskDebug::LogWarning("The use of 'in-scene' local Players is not recommended when Player-switching is enabled - consider using the "
                              "'Player: Switch' Action to change Player instead.",
                              &p->GetObject());
    if (SaveLink::DoesPlayerDataExist(p->ID))
        SaveLink::AssignPlayerData(p->ID, false, true);
}

// Settles the conflict between a player carried over by the scene change and one placed in the new
// scene. Normally the scene's player wins and the carried one is destroyed; while a save is being
// restored, the carried one wins. Without a carried player nothing changes.
void KickStarter::AssignLocalPlayer()
{
    SceneChanger* changer = sceneChanger();
    Player* carried = changer ? changer->GetPlayerOnTransition() : nullptr;
    Engine::World* world = W();
    if (!carried || !world)
        return;
    // A save being restored chose its player before the scene loaded; the scene's own player gives way to it,
    // or it would take the save's place under its local ID.
    if (SaveLink::IsRestoringSaveOf(carried->ID)) {
        // Only objects with a Player component other than the carried one are collected; an object
        // that merely has the tag is left in place.
        std::vector<Engine::Object*> others;
        for (Engine::Object* o : world->FindObjectsWithTag("Player"))
            if (Player* p = o->GetComponent<Player>(); p && p != carried)
                others.push_back(o);
        for (Engine::Object* o : others)
            world->DestroyImmediate(o);
        SetPlayer(carried);
        return;
    }
    for (Engine::Object* o : world->FindObjectsWithTag("Player")) {
        Player* p = o->GetComponent<Player>();
        // The carried player has the tag too, so it must be skipped; if it is the only one, it
        // simply stays. Otherwise the old player is removed first, then the scene's player is
        // cached and given its local ID.
        if (p && p != carried) {
            changer->DestroyOldPlayer();
            SetPlayer(p);
            SetLocalPlayerID(p);
            return;
        }
    }
}

// Runs the scene's start-up in a fixed order: caches, References, settings, player, remaining
// managers, persistent engine, save data. The player step needs the settings, and the last step
// needs both the player and the SaveSystem. Missing assets are logged and start-up continues as
// far as it can.
void KickStarter::OnAwake()
{
    Engine::World* world = W();
    if (!world)
        return;
    // 1. Variables and the game engine start clear
    ClearVariables();
    SetGameEngine(nullptr);

    // 2. References
    Caches& c = C();
    // Both are cleared together to force a new load. Managers already cached are not affected,
    // since Manager() reads References only for empty entries.
    c.referencesLoaded = false;
    c.references.reset();
    if (!references()) {
        VaskDebug::LogError("No References object found. Please add resources/References.asset.json, naming the manager assets");
    } else {
        // 3. Scene manager
        if (!sceneManager())
            VaskDebug::LogError(MissingManager("Scene", "sceneManager", "Scene"));

        // 4. Settings and the player
        if (SettingsManager* settings = settingsManager()) {
            // The loading scene gets the persistent engine and nothing else: no player is placed,
            // the other managers are not checked and no player data is assigned.
            if (settings->IsInLoadingScene()) {
                VaskDebug::Log("Bypassing regular Vask startup because the current scene is the 'Loading' scene.");
                EnsurePersistentEngine();
                return;
            }
            // ResetPlayer strips "(Clone)" from the players it creates. With a default player
            // named "Hero", the live one is therefore "Hero", and an object still called
            // "Hero(Clone)" is taken for a leftover.
            std::string defaultName = TemplateRootName(settings->GetDefaultPlayer());
            if (!defaultName.empty())
                for (Engine::Object* o : world->FindObjectsWithTag("Player"))
                    if (o->name == defaultName + "(Clone)") {
                        VaskDebug::LogWarning("Destroyed the duplicate Player '" + o->name + "' left over from a previous scene.");
                        world->DestroyImmediate(o);
                    }

            // The first tagged object with a Player component is used. A tagged object without one
            // is remembered only as a reason to bring in the default player.
            Player* inScene = nullptr;
            Engine::Object* taggedWithout = nullptr;
            for (Engine::Object* o : world->FindObjectsWithTag("Player")) {
                if (Player* p = o->GetComponent<Player>()) {
                    inScene = p;
                    break;
                }
                if (!taggedWithout)
                    taggedWithout = o;
            }
            if (inScene) {
                SetPlayer(inScene);
                // The SceneChanger asked for next sits on the persistent engine, so the engine has
                // to exist before this step rather than at the end.
                EnsurePersistentEngine();
                SceneChanger* changer = sceneChanger();
                // With no carried player, the one found is initialised and given the scene's local
                // ID here. With one, it may itself be the carried player, so the choice is left to
                // AssignLocalPlayer, which returns at once in the first case.
                if (!changer || !changer->GetPlayerOnTransition()) {
                    inScene->Initialise(false);
                    SetLocalPlayerID(inScene);
                }
                AssignLocalPlayer();
            } else if (taggedWithout || SceneSettings::PlacesPlayer()) {
                // The settings' default player steps in where the scene has a start for one; title and cutscene
                // scenes have none and stay without a player until a room needs one.
                if (taggedWithout)
                    VaskDebug::LogWarning("Found object: " + taggedWithout->name +
                                          ", which is tagged as Player but has no Player component - removing from scene to make way for Vask player.");
                std::shared_ptr<Engine::ObjectTemplate> tpl;
                std::string playerName = settings->GetDefaultPlayer();
                if (!playerName.empty())
                    tpl = world->GetResources().LoadTemplate(playerName, false);
                // Existing tagged objects are destroyed at once, so they cannot be mistaken for
                // the new player later in start-up. If no template was loaded, the call still
                // removes them and leaves the scene without a player.
                ResetPlayer(tpl, settings->GetDefaultPlayerID(), false, Engine::Quat{}, false, true, false);
            }
            // A project with movement method None, or a scene that places no player, is meant to
            // run without one and gets no warning.
            if (!world->FindWithTag("Player") && settings->movementMethod != MovementMethod::None && SceneSettings::PlacesPlayer())
                VaskDebug::LogWarning("No Player found - please set one using the Settings Manager, tagging it as Player and placing it in a "
                                      "Resources folder");
        } else {
            VaskDebug::LogError(MissingManager("Settings", "settingsManager", "Settings"));
        }

        // 5. The other managers
        if (!actionsManager())
            VaskDebug::LogError(MissingManager("Actions", "actionsManager", "Actions"));
        if (!inventoryManager())
            VaskDebug::LogError(MissingManager("Inventory", "inventoryManager", "Inventory"));
        else if (SettingsManager* settings = settingsManager(); settings && !(inventoryManager()->settings == InventorySettings{}))
            MoveInventorySettings(*inventoryManager(), *settings);
        if (!variablesManager())
            VaskDebug::LogError(MissingManager("Variables", "variablesManager", "Variables"));
        if (!speechManager())
            VaskDebug::LogError(MissingManager("Speech", "speechManager", "Speech"));
        if (!cursorManager())
            VaskDebug::LogError(MissingManager("Cursor", "cursorManager", "Cursor"));
        if (!menuManager())
            VaskDebug::LogError(MissingManager("Menu", "menuManager", "Menus"));
    }

    // 7. Persistent engine
    EnsurePersistentEngine();

    // 8. Player data carried by a load
    Player* p = player();
    // Without a SaveSystem there is no data to hand over. A player switch that went through a
    // loading screen assigns all of the player's data; every other start assigns only the
    // animation data.
    if (p && saveSystem()) {
        SettingsManager* settings = settingsManager();
        if (SaveLink::GetLoadingGame() == LoadingGame::JustSwitchingPlayer && settings && settings->useLoadingScreen)
            SaveLink::AssignPlayerAllData(p);
        else
            SaveLink::AssignPlayerAnimData(p);
    }
}

// ---- Operations ----

void KickStarter::TurnOnVask()
{
    // The two lookups stand for the two engine objects: the StateHandler for the persistent
    // engine, the ActionListManager for the game engine. Both must be present before the state
    // changes.
    if (stateHandler() && actionListManager()) {
        stateHandler()->SetVaskState(true);
        VaskDebug::Log("Storyloom has been turned on.");
    } else {
        VaskDebug::LogWarning("Cannot turn Vask on because the PersistentEngine and GameEngine are not present!");
    }
}

// Stops what is running before switching the state: action lists, then speech, then moveable
// objects and character paths. Only the ActionListManager is required; the other parts are skipped
// when absent.
void KickStarter::TurnOffVask()
{
    ActionListManager* lists = actionListManager();
    if (!lists) {
        VaskDebug::LogWarning("Cannot turn Vask off because it is not on!");
        return;
    }
    lists->KillAllLists();
    if (Dialog* d = dialog())
        d->KillDialog(true, true, SpeechMenuLimit::All, SpeechMenuType::All, "");
    if (Engine::World* world = W()) {
        for (Moveable* m : world->FindObjectsOfType<Moveable>())
            m->StopMoving();
        for (Char* ch : world->FindObjectsOfType<Char>())
            ch->EndPath();
    }
    if (StateHandler* s = stateHandler())
        s->SetVaskState(false);
    VaskDebug::Log("Storyloom has been turned off.");
}

// Removes every object tagged "Player" and, if a template is given, creates its replacement under
// the given ID. A null template therefore only removes. The order matters: old players go first,
// saved data is applied before the new player is initialised, and listeners are told last.
void KickStarter::ResetPlayer(const std::shared_ptr<Engine::ObjectTemplate>& refPlayer, int ID, bool resetReferences, const Engine::Quat& rotation,
                              bool keepInventory, bool deleteInstantly, bool replacesOld)
{
    Engine::World* world = W();
    if (!world)
        return;
    SettingsManager* settings = settingsManager();

    // 1. Remove every current player.
    for (Engine::Object* o : world->FindObjectsWithTag("Player")) {
        // Done while the old player still exists, so that what it holds is let go before it is
        // deleted or disabled.
        if (Player* p = o->GetComponent<Player>())
            p->ReleaseHeldObjects();
        if (deleteInstantly) {
            world->DestroyImmediate(o);
            continue;
        }
        // Deletion may come later, so until then the old player is hidden, its colliders no longer
        // block anything, and it loses the tag so that lookups by tag find the new one.
        for (Engine::RendererComponent* r : o->GetComponentsInChildren<Engine::RendererComponent>(true))
            r->SetEnabled(false);
        for (Engine::Collider2D* col : o->GetComponentsInChildren<Engine::Collider2D>(true))
            col->isTrigger = true;
        o->tag = "Untagged";
        if (SceneChanger* changer = sceneChanger())
            changer->ScheduleForDeletion(o);
        else
            world->Destroy(o);
    }
    // With delayed deletion the old player is still alive, and the cache would go on returning it.
    C().player.Reset();

    // 2. The new player.
    if (refPlayer) {
        Engine::Object* copy = world->Instantiate(*refPlayer, Engine::Vec3{0, 0, 0}, rotation);
        if (copy) {
            // The suffix has 7 characters: "Hero(Clone)" has 11, which leaves the first 4, "Hero".
            // OnAwake destroys default players that still carry the suffix, so leaving it on would
            // cost this player its place at the next scene start.
            if (Engine::Text::EndsWith(copy->name, "(Clone)"))
                copy->name = copy->name.substr(0, copy->name.size() - 7);
            world->DontDestroyOnLoad(copy);
            Player* p = copy->GetComponent<Player>();
            if (p) {
                p->ID = ID;
                SetPlayer(p);
            }
            // True only when switching is allowed, players do not share an inventory and the
            // caller did not ask to keep it. In every other case the items and documents collected
            // so far stay as they are.
            bool loadInventory = settings && settings->playerSwitching == PlayerSwitching::Allow && !settings->shareInventory && !keepInventory;
            // Can be null when OnAwake brings in the default player, because that happens before
            // it makes sure of the persistent engine; the inventory steps are then skipped.
            if (RuntimeInventory* inventory = runtimeInventory()) {
                inventory->SetNull();
                inventory->RemoveRecipes();
                if (loadInventory) {
                    // The previous player's items and documents are emptied before the new
                    // player's saved data is assigned below, so the two do not mix.
                    inventory->RemoveAll();
                    if (RuntimeDocuments* docs = runtimeDocuments())
                        docs->ClearCollection();
                }
            }
            if (SaveLink::DoesPlayerDataExist(ID))
                SaveLink::AssignPlayerData(ID, loadInventory, !replacesOld);
            // Comes after the inventory was cleared and reloaded, so the boxes are reset against
            // its final contents.
            if (PlayerMenus* menus = playerMenus())
                menus->ResetInventoryBoxes();
            if (p) {
                p->Initialise(true);
                if (EventManager* events = eventManager())
                    events->Call_OnSetPlayer(p);
            }
        }
    }

    // 3. References the new player needs
    if (resetReferences) {
        // For callers that swap the player in a running scene: first-person camera, navigation
        // collisions, volumes and camera targets may still refer to the old one. OnAwake passes
        // false.
        if (PlayerMovement* movement = playerMovement())
            movement->AssignFPCamera();
        if (StateHandler* s = stateHandler()) {
            s->IgnoreNavMeshCollisions();
            s->UpdateAllMaxVolumes();
        }
        for (_Camera* camera : world->FindObjectsOfType<_Camera>())
            camera->ResetTarget();
    }
}

// Points the cache at the object now tagged "Player", even if another player is cached. When there
// is no such object, or it has no Player component, the cached entry is kept.
void KickStarter::AfterLoad()
{
    Engine::World* world = W();
    if (!world)
        return;
    if (Engine::Object* tagged = world->FindWithTag("Player"))
        if (Player* p = tagged->GetComponent<Player>())
            SetPlayer(p);
}

} // namespace Vask
