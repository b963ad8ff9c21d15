#pragma once
// The framework's settings asset. Values come from the authored asset; defaults leave behaviour plain.
#include "engine/core/Asset.h"
#include "framework/audio/SoundType.h"
#include "framework/input/ActiveInput.h"
#include "framework/input/CursorIcon.h"
#include "framework/inventory/InventorySettings.h"
#include "framework/interaction/InteractionTypes.h"
#include "framework/scenes/CameraPerspective.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioMixerAsset;
class ObjectTemplate;
}

namespace Vask {

class ActionListAsset;

enum class MovementMethod { PointAndClick = 0, Direct = 1, FirstPerson = 2, Drag = 3, None = 4, StraightToCursor = 5 };
enum class InputMethod { MouseAndKeyboard = 0, KeyboardOrController = 1, TouchScreen = 2 };
enum class Vask_InteractionMethod { ContextSensitive = 0, ChooseInteractionThenHotspot = 1, ChooseHotspotThenInteraction = 2, CustomScript = 3 };
enum class HotspotDetection { MouseOver = 0, PlayerVicinity = 1, CustomScript = 2 };
enum class HotspotIconDisplay { Never = 0, Always = 1, OnlyWhenHighlighting = 2, OnlyWhenFlashing = 3, ViaScriptOnly = 4 };
enum class ScreenWorld { ScreenSpace = 0, WorldSpace = 1 };
enum class ChooseSceneBy { Number = 0, Name = 1 };
enum class PlayerSwitching { Allow = 0, DoNotAllow = 1 };
enum class ShowDebugLogs { Always = 0, OnlyWarningsOrErrors = 1, Never = 2 };
/// How a slot's label shows its last write time.
enum class SaveTimeDisplaySetting { DateOnly = 0, TimeAndDate = 1, None = 2, CustomFormat = 3 };
enum class RightClickInventory { DeselectsItem = 0, ExaminesItem = 1 };
enum class DirectTouchScreen { DragBased = 0, CustomInput = 1 };
/// How an interaction is chosen when a hotspot offers several.
enum class SelectInteractions { ClickingMenu = 0, CyclingMenuAndClickingHotspot = 1, CyclingCursorAndClickingHotspot = 2 };
/// Directions direct movement may take.
enum class LimitDirectMovement { NoLimit = 0, FourDirections = 1, EightDirections = 2 };
/// Where a click beside the walkable area looks for it.
enum class NavMeshSearchDirection { StraightDownFromCursor = 0, RadiallyOutwardsFromCursor = 1 };
/// What a double click means for point-and-click movement.
enum class DoubleClickMovement { MakesPlayerRun = 0, RequiredToWalk = 1, Disabled = 2 };
/// Whether the volume options scale each source or drive mixer groups.
enum class VolumeControl { AudioSources = 0, AudioMixerGroups = 1 };

/// A track a soundtrack can play, by ID.
struct MusicStorage {
    int ID = 0;
    std::shared_ptr<Engine::AudioClip> audioClip;
    float relativeVolume = 1.0f;
    void VisitFields(Engine::FieldVisitor& v);
    /// The track with this ID in a list; null when none.
    static const MusicStorage* Find(const std::vector<MusicStorage>& list, int ID);
};

/// A player character the game can use.
class PlayerTemplate {
public:
    /// Resource name of the player's object template.
    std::string playerOb;
    int ID = 0;
    bool isDefault = false;
    void VisitFields(Engine::FieldVisitor& v);
};

class SettingsManager : public Engine::Asset {
    ENGINE_TYPE(SettingsManager)
public:
    std::shared_ptr<ActionListAsset> actionListOnStart;
    MovementMethod movementMethod = MovementMethod::PointAndClick;
    InputMethod inputMethod = InputMethod::MouseAndKeyboard;
    Vask_InteractionMethod interactionMethod = Vask_InteractionMethod::ContextSensitive;
    bool hideUnhandledHotspots = false;
    HotspotDetection hotspotDetection = HotspotDetection::MouseOver;
    bool placeDistantHotspotsOnSeparateLayer = false;
    HotspotIconDisplay hotspotIconDisplay = HotspotIconDisplay::Never;
    ScreenWorld hotspotDrawing = ScreenWorld::ScreenSpace;
    /// What a hotspot icon shows: hotspotIconTexture, or the cursor icon of the hotspot's first use record.
    HotspotIcon hotspotIcon = HotspotIcon::Texture;
    /// The picture of Texture icons; its size is a fraction of the screen width, as for cursor icons.
    CursorIconBase hotspotIconTexture;
    bool scaleHighlightWithMouseProximity = false;
    bool allowGameplayDuringConversations = false;
    bool useFPCamDuringConversations = false;
    std::vector<ActiveInput> activeInputs;
    bool useLoadingScreen = false;
    ChooseSceneBy loadingSceneIs = ChooseSceneBy::Number;
    int loadingScene = 0;
    std::string loadingSceneName;
    /// Scenes load in the background (needed for preloading and loading progress).
    bool useAsyncLoading = false;
    /// Real seconds the loading scene shows before and after an asynchronous load.
    float loadingDelay = 0.0f;
    /// Vertical movement is slowed by this factor (scenes may replace it).
    float verticalReductionFactor = 0.7f;
    /// Letterbox the view to `wantedAspectRatio` (width ÷ height) with black bars.
    bool forceAspectRatio = false;
    float wantedAspectRatio = 1.5f;
    /// A portrait device is measured as if turned to landscape.
    bool landscapeModeOnly = true;
    CameraPerspective cameraPerspective = CameraPerspective::TwoD;
    MovingTurning movingTurning = MovingTurning::Native2D;
    PlayerSwitching playerSwitching = PlayerSwitching::DoNotAllow;
    bool shareInventory = false;
    ShowDebugLogs showDebugLogs = ShowDebugLogs::Always;
    /// Draws a small window listing the running action lists, over the game.
    bool showActiveActionLists = false;
    bool printActionCommentsInConsole = false;
    bool blackOutWhenSkipping = false;
    /// The player template when players are not switched.
    std::string player;
    /// The player templates when they are.
    std::vector<PlayerTemplate> players;
    /// Layer names of clickable and switched-off objects.
    std::string hotspotLayer = "Default";
    std::string deactivatedLayer = "Ignore Raycast";
    std::string navMeshLayer = "NavMesh";

    // Saving.
    std::string saveFileName;
    int maxSaves = 50;
    bool useProfiles = false;
    bool useJsonSerialization = false;
    SaveTimeDisplaySetting saveTimeDisplay = SaveTimeDisplaySetting::DateOnly;
    std::string customSaveFormat;
    bool orderSavesByUpdateTime = false;
    bool takeSaveScreenshots = false;
    bool reloadSceneWhenLoading = false;
    int emptyPlayerID = -1;
    int defaultLanguage = 0;
    bool defaultShowSubtitles = false;
    float defaultSfxVolume = 0.9f;
    float defaultMusicVolume = 0.6f;
    float defaultSpeechVolume = 1.0f;

    // Input and interaction switches.
    bool hideLockedCursor = false;
    bool runConversationsWithKeys = false;
    bool autoHideInteractionIcons = false;
    bool allowDefaultinteractions = false;
    DirectTouchScreen directTouchScreen = DirectTouchScreen::DragBased;
    bool firstPersonTouchScreen = false;
    RightClickInventory rightClickInventory = RightClickInventory::DeselectsItem;

    // Hotspots and the interaction flow.
    /// After an interaction the next interaction (or cursor) is chosen automatically (cycling styles).
    bool autoCycleWhenInteract = false;
    /// Touch screens: the first tap on a hotspot selects it, a second tap uses it.
    bool doubleTapHotspots = false;
    HotspotsInVicinity hotspotsInVicinity = HotspotsInVicinity::NearestOnly;
    std::string distantHotspotLayer = "DistantHotspot";
    /// World units of the hotspot ray in 3D scenes.
    float hotspotRaycastLength = 100.0f;
    bool playerFacesHotspots = false;
    bool onlyFaceHotspotOnSelect = false;
    bool stopPlayerOnClickHotspot = false;
    bool cycleInventoryCursors = true;
    /// Scales how strongly the pointer's nearness brightens a hotspot.
    float highlightProximityFactor = 1.0f;
    bool occludeIcons = false;
    bool hideIconUnderInteractionMenu = false;
    bool onlyInteractWhenCursorUnlocked = false;
    SelectInteractions selectInteractions = SelectInteractions::ClickingMenu;

    // Touch, drags and named inputs.
    /// Touch screens: the cursor is moved by the finger instead of jumping to it; short taps click.
    bool offsetTouchCursor = false;
    /// Touch screens: while paused, a touch clicks when it is released rather than when it begins.
    bool touchUpWhenPaused = false;
    /// Pixels a selected item must be dragged before it counts as a drag-and-drop.
    float dragDropThreshold = 0.0f;
    /// Drag lengths (× 10 pixels) beyond which a dragging player walks or runs.
    float dragWalkThreshold = 5.0f;
    float dragRunThreshold = 20.0f;
    /// Every named input is taken to exist; queries go to the engine unchecked.
    bool assumeInputsDefined = false;
    /// The controller cursor's speed scales with the screen size.
    bool scaleCursorSpeedWithScreen = false;
    bool disableFreeAimWhenDragging = false;
    /// "DefaultInteraction" runs the selected item's default interaction.
    bool allowDefaultInventoryInteractions = false;
    LimitDirectMovement limitDirectMovement = LimitDirectMovement::NoLimit;

    // Player and character movement.
    /// Template name of the click marker ("" = no marker).
    std::string clickTemplate;
    /// Fraction of the screen height searched around a click that missed the walkable area (0 = off).
    float walkableClickRange = 0.0f;
    NavMeshSearchDirection navMeshSearchDirection = NavMeshSearchDirection::RadiallyOutwardsFromCursor;
    DoubleClickMovement doubleClickMovement = DoubleClickMovement::MakesPlayerRun;
    /// A path node counts as reached within 1.1 − this (world units).
    float destinationAccuracy = 0.0f;
    /// Seconds between re-plans of a pathfinding route (0 = never).
    float pathfindUpdateFrequency = 0.0f;
    /// With destinationAccuracy ≥ 1, characters brake onto their exact destination.
    bool experimentalAccuracy = false;
    bool rotationsAffectedByVerticalReduction = false;
    /// Length of the ground casts (world units).
    float navMeshRaycastLength = 100.0f;
    bool disableMovementWhenInterationMenusAreOpen = false;
    bool activeWhenUnhandled = true;

    // Audio.
    VolumeControl volumeControl = VolumeControl::AudioSources;
    std::vector<MusicStorage> musicStorages;
    std::vector<MusicStorage> ambienceStorages;
    bool playMusicWhilePaused = false;
    bool playAmbienceWhilePaused = false;
    /// Mixer-group mode: the mixer and its exposed volume parameters (in dB) the options drive.
    std::shared_ptr<Engine::AudioMixerAsset> audioMixer;
    std::string musicMixerParameter = "MusicVolume";
    std::string sfxMixerParameter = "SFXVolume";
    std::string speechMixerParameter = "SpeechVolume";
    /// How items are handled by the interface (authored as plain fields of this asset).
    InventorySettings inventorySettings;

    void VisitFields(Engine::FieldVisitor& v) override;

    /// The loaded settings asset, or a shared one holding the defaults while none is loaded.
    static const SettingsManager& InUse();
    /// offset + 1 − destinationAccuracy: how near counts as arrived for a click (world units).
    float GetDestinationThreshold(float offset = 0.1f) const;
    /// How the interaction is chosen after the hotspot: selectInteractions, but always a menu on touch screens
    /// and in the other interaction methods.
    SelectInteractions SelectInteractionMethod() const;
    /// In mixer-group mode, sets the type's mixer parameter to the linear volume in dB; false otherwise.
    bool ApplyMixerVolume(SoundType type, float volume) const;
    /// ApplyMixerVolume for music, effects and speech from the current options.
    void ApplyMixerVolumes() const;

    /// The loading scene is the current one (useLoadingScreen set; by number or by non-empty name).
    bool IsInLoadingScene() const;
    /// Resource name of the default player's template ("" when none).
    std::string GetDefaultPlayer() const;
    int GetDefaultPlayerID() const;
};

} // namespace Vask
