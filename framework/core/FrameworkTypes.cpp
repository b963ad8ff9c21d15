/*
 * Enters the framework's component, asset and action types into the engine's type registry in one
 * pass. Types are added in three ways: directly through the registry, through RegisterAction for
 * single actions, and through helper functions that each cover a group. The direct calls are
 * sorted by subject, with the helpers placed among them or gathered at the end. The many includes
 * are needed because each registered type is named as a template argument here and each helper has
 * to be declared.
 */
#include "framework/core/FrameworkTypes.h"
#include "framework/core/ContentCrossCheck.h"

#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActionsManager.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/actions/library/ActionPause.h"
#include "framework/actions/library/AnimationActions.h"
#include "framework/actions/library/CharacterActions.h"
#include "framework/actions/library/ContainerActions.h"
#include "framework/actions/library/EngineActions.h"
#include "framework/actions/library/InventoryActions.h"
#include "framework/actions/library/MenuElementActions.h"
#include "framework/actions/library/MoveableActions.h"
#include "framework/actions/library/ObjectActions.h"
#include "framework/actions/library/PlayerActions.h"
#include "framework/actions/library/SceneSettingActions.h"
#include "framework/actions/library/SoundActions.h"
#include "framework/actions/library/LogicActions.h"
#include "framework/audio/AudioTypes.h"
#include "framework/audio/FootstepSounds.h"
#include "framework/audio/Sound.h"
#include "framework/audio/Soundtrack.h"
#include "framework/camera/ActionFade.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/NPC.h"
#include "framework/characters/Paths.h"
#include "framework/characters/Player.h"
#include "framework/characters/SortingMap.h"
#include "framework/characters/SpriteFader.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/References.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/Conversation.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/dialogue/SpeechActions.h"
#include "framework/input/CursorManager.h"
#include "framework/input/InputRegistry.h"
#include "framework/input/DragBase.h"
#include "framework/input/PlayerCursor.h"
#include "framework/input/PlayerInput.h"
#include "framework/input/PlayerMovement.h"
#include "framework/input/PlayerQTE.h"
#include "framework/interaction/Highlight.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractiveBoundary.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/actions/library/HotspotActions.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/inventory/JournalData.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/MenuActions.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuSystem.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/navigation/NavigationManager.h"
#include "framework/navigation/NavigationTypes.h"
#include "framework/characters/Animation2DTypes.h"
#include "framework/save/ConstantID.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/Options.h"
#include "framework/save/SaveActions.h"
#include "framework/save/SaveIdChecks.h"
#include "framework/save/SaveSystem.h"
#include "framework/save/SaveTypes.h"
#include "framework/scenes/MultiSceneChecker.h"
#include "framework/scenes/PlayerStart.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneManager.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/scenes/SceneTypes.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariablesManager.h"

namespace Vask {

// A type that is missing both here and in the helpers is not entered by this function. To add one,
// include its header above and put a line in the group it belongs to, or extend the helper that
// covers that group.
void RegisterFrameworkTypes()
{
    // Bound as a reference so that the calls below act on the shared registry itself; plain auto
    // would ask for a copy instead. The helpers take no arguments, so r serves only the direct
    // registrations in this function.
    auto& r = Engine::TypeRegistry::Instance();
    // The two check helpers run before this function has registered a single type, so they can't
    // count on finding the types below in the registry at this point.
    RegisterFrameworkContentChecks();
    RegisterSaveIdChecks();
    // Runtime core and registries.
    r.Register<KickStarter>();
    // Registration names only the type. No object is passed in, so nothing here depends on a
    // running scene or an existing instance.
    r.Register<StateHandler>();
    r.Register<EventManager>();
    r.Register<References>();
    // Registered along with References, apart from the individual managers, which appear in their
    // subject groups below.
    r.Register<ManagerPackage>();
    r.Register<SettingsManager>();
    // Action lists.
    r.Register<ActionList>();
    r.Register<Cutscene>();
    r.Register<Interaction>();
    r.Register<DialogueOption>();
    r.Register<RuntimeActionList>();
    r.Register<ActionListAsset>();
    r.Register<ActionListManager>();
    r.Register<ActionListAssetManager>();
    r.Register<ActionsManager>();
    // Actions go through RegisterAction rather than r.Register, so a new action should follow this
    // route or join one of the helpers below. These two are registered singly because no group
    // helper is used for them here.
    RegisterAction<ActionPause>();
    RegisterAction<ActionUnknown>();
    // From here on each helper stands for a whole group of actions, kept beside those actions' own
    // code. An action added to such a group needs no change in this function as long as its helper
    // registers it.
    RegisterLogicActions();
    RegisterInventoryActions();
    RegisterObjectActions();
    RegisterCharacterActions();
    RegisterSoundActions();
    RegisterPlayerActions();
    RegisterContainerActions();
    RegisterEngineActions();
    RegisterAnimationActions();
    RegisterSceneSettingActions();
    RegisterMenuElementActions();
    RegisterMoveableActions();
    // The helper for scene types is called ahead of the scene group, whose classes are registered
    // one by one below.
    RegisterSceneTypes();
    // Scenes and saving.
    r.Register<SceneSettings>();
    r.Register<SceneChanger>();
    r.Register<SubScene>();
    r.Register<MultiSceneChecker>();
    r.Register<SceneManager>();
    r.Register<PlayerStart>();
    // Sits with the saving classes, next to the save system and level storage, although objects of
    // many kinds may carry it.
    r.Register<ConstantID>();
    r.Register<SaveSystem>();
    r.Register<LevelStorage>();
    r.Register<Options>();
    // Variables.
    r.Register<LocalVariables>();
    r.Register<RuntimeVariables>();
    r.Register<VariablesManager>();
    // Characters and navigation.
    r.Register<Char>();
    // Player and NPC are registered separately from Char: each concrete class needs its own line,
    // as a Register call names exactly one type.
    r.Register<Player>();
    r.Register<NPC>();
    r.Register<Paths>();
    r.Register<SortingMap>();
    r.Register<FollowSortingMap>();
    r.Register<SpriteFader>();
    r.Register<NavigationManager>();
    r.Register<NavMeshBase>();
    // Input and interaction.
    r.Register<PlayerInput>();
    r.Register<PlayerQTE>();
    r.Register<PlayerMovement>();
    r.Register<PlayerCursor>();
    // Moveable and DragBase are registered here as classes, while the actions that belong to
    // moveables were covered by RegisterMoveableActions above.
    r.Register<Moveable>();
    r.Register<DragBase>();
    r.Register<ArrowPrompt>();
    r.Register<CursorManager>();
    r.Register<Hotspot>();
    r.Register<DetectHotspots>();
    r.Register<Highlight>();
    r.Register<PlayerInteraction>();
    r.Register<InteractiveBoundary>();
    // The hotspot actions are registered here beside the hotspot classes instead of with the other
    // action helpers, so look in both places when tracing an action.
    RegisterHotspotActions();
    // Inventory, dialogue, menus, cameras, sound, languages.
    r.Register<RuntimeInventory>();
    r.Register<RuntimeDocuments>();
    // Registered alongside the runtime inventory and documents, since its header belongs to the
    // inventory code.
    r.Register<JournalData>();
    r.Register<InventoryManager>();
    r.Register<Dialog>();
    r.Register<Conversation>();
    r.Register<SpeechManager>();
    r.Register<PlayerMenus>();
    r.Register<MenuSystem>();
    r.Register<MenuPreview>();
    r.Register<MenuManager>();
    r.Register<MainCamera>();
    r.Register<_Camera>();
    r.Register<BackgroundCamera>();
    r.Register<Parallax2D>();
    r.Register<LimitVisibility>();
    r.Register<Sound>();
    r.Register<FootstepSounds>();
    r.Register<Music>();
    r.Register<Ambience>();
    r.Register<RuntimeLanguages>();
    // The closing helpers add to subjects that already have direct lines above, such as cameras,
    // audio, saving and navigation. Before adding a type by hand, look in the matching helper to
    // avoid entering it twice.
    RegisterCameraTypes();
    RegisterAudioTypes();
    RegisterSaveTypes();
    // Save actions have their own helper, separate from the save types on the line before, so both
    // calls are needed.
    RegisterSaveActions();
    RegisterNavigationTypes();
    RegisterCharactersTypes();
    // Dialogue and conversation have separate helpers, in addition to the Dialog, Conversation and
    // SpeechManager lines above.
    RegisterDialogueTypes();
    RegisterConversationTypes();
    RegisterMenusTypes();
    RegisterInputTypes();
}

} // namespace Vask
