#pragma once
// The registry through which every part of the framework reaches its components and manager assets.
// Entries are cached references that read as null once their object dies; a dead entry is looked up again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"

#include <memory>
#include <string>

namespace Engine {
class Object;
class ObjectTemplate;
} // namespace Engine

namespace Vask {

class References;
class ActionsManager;
class SceneManager;
class SettingsManager;
class InventoryManager;
class VariablesManager;
class SpeechManager;
class CursorManager;
class MenuManager;

class Options;
class RuntimeInventory;
class RuntimeVariables;
class PlayerMenus;
class StateHandler;
class SceneChanger;
class SaveSystem;
class LevelStorage;
class RuntimeLanguages;
class RuntimeDocuments;
class ActionListAssetManager;

class MenuSystem;
class Dialog;
class PlayerInput;
class PlayerInteraction;
class PlayerMovement;
class PlayerCursor;
class PlayerQTE;
class SceneSettings;
class NavigationManager;
class ActionListManager;
class LocalVariables;
class MenuPreview;
class EventManager;
class Music;
class Player;
class MainCamera;

/// The component on each scene's game engine object; the registry itself is static.
class KickStarter : public Engine::Component {
    ENGINE_TYPE(KickStarter)
public:
    void Awake() override;
    void OnDestroy() override;

    // ---- Manager assets (from "References" when the cache is empty) ----
    static std::shared_ptr<References> references();
    static SceneManager* sceneManager();
    static SettingsManager* settingsManager();
    static ActionsManager* actionsManager();
    static VariablesManager* variablesManager();
    static InventoryManager* inventoryManager();
    static SpeechManager* speechManager();
    static CursorManager* cursorManager();
    static MenuManager* menuManager();
    static void SetSceneManager(std::shared_ptr<SceneManager> m);
    static void SetSettingsManager(std::shared_ptr<SettingsManager> m);
    static void SetActionsManager(std::shared_ptr<ActionsManager> m);
    static void SetVariablesManager(std::shared_ptr<VariablesManager> m);
    static void SetInventoryManager(std::shared_ptr<InventoryManager> m);
    static void SetSpeechManager(std::shared_ptr<SpeechManager> m);
    static void SetCursorManager(std::shared_ptr<CursorManager> m);
    static void SetMenuManager(std::shared_ptr<MenuManager> m);
    static void ClearManagerCache();

    // ---- Persistent components (null without a persistent engine) ----
    static Engine::Object* persistentEngine();
    static Options* options();
    static RuntimeInventory* runtimeInventory();
    static RuntimeVariables* runtimeVariables();
    static PlayerMenus* playerMenus();
    static StateHandler* stateHandler();
    static SceneChanger* sceneChanger();
    static SaveSystem* saveSystem();
    static LevelStorage* levelStorage();
    static RuntimeLanguages* runtimeLanguages();
    static RuntimeDocuments* runtimeDocuments();
    static ActionListAssetManager* actionListAssetManager();

    // ---- Per-scene components (on the game engine object) ----
    static Engine::Object* gameEngine();
    static MenuSystem* menuSystem();
    static Dialog* dialog();
    static PlayerInput* playerInput();
    static PlayerInteraction* playerInteraction();
    static PlayerMovement* playerMovement();
    static PlayerCursor* playerCursor();
    static PlayerQTE* playerQTE();
    static SceneSettings* sceneSettings();
    static NavigationManager* navigationManager();
    static ActionListManager* actionListManager();
    static LocalVariables* localVariables();
    static MenuPreview* menuPreview();
    static EventManager* eventManager();
    static KickStarter* kickStarter();

    static Music* music();
    static Player* player();
    static void SetPlayer(Player* p);
    static MainCamera* mainCamera();
    /// Ignores null.
    static void SetMainCamera(MainCamera* camera);
    /// Non-null: becomes the game engine object (per-scene caches emptied). Null: found from SceneSettings if unknown.
    static void SetGameEngine(Engine::Object* object = nullptr);

    /// Makes sure the persistent engine exists (adopting an object with a StateHandler, else from "PersistentEngine").
    static Engine::Object* EnsurePersistentEngine();

    static void TurnOnVask();
    static void TurnOffVask();
    /// Replaces the player; refPlayer is the template to copy (may be null).
    static void ResetPlayer(const std::shared_ptr<Engine::ObjectTemplate>& refPlayer, int ID, bool resetReferences, const Engine::Quat& rotation, bool keepInventory,
                            bool deleteInstantly, bool replacesOld);
    /// After a saved game is restored: the object tagged "Player" becomes the cached player.
    static void AfterLoad();
    /// The scene start-up of the registry (called by MultiSceneChecker).
    static void OnAwake();
    /// Empties every cache of components and the game engine object.
    static void ClearVariables();
    /// Empties every cache, managers and references included (a new world or test).
    static void ResetAll();
    /// The ID of an in-scene player in the current scene: -2 - scene number.
    static int GetLocalPlayerID();

private:
    static void AssignLocalPlayer();
    static void SetLocalPlayerID(Player* p);
};

} // namespace Vask
