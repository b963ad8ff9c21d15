/*
 * Gives the settings asset its field list and the few decisions derived from several settings
 * together. InUse is the null-safe way in: it yields the loaded asset, or a shared default object.
 * The remaining methods only read the settings, combining them with the current scene or the
 * player's options to answer which player is the default, how interactions are chosen, whether the
 * loading scene is showing and what the audio mixer should be set to.
 */
#include "framework/core/SettingsManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/core/KickStarter.h"
#include "framework/save/Options.h"
#include "framework/save/SaveFileHandler.h"

namespace Vask {

void PlayerTemplate::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("playerOb", playerOb);
    v.Field("ID", ID);
    v.Field("isDefault", isDefault);
}

void MusicStorage::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("ID", ID);
    v.Field("audioClip", audioClip);
    v.Field("relativeVolume", relativeVolume);
}

// Linear search in which the first match wins, so a later entry with a duplicate ID is never
// returned. The pointer refers into the caller's vector and is valid only until that vector is
// changed or destroyed.
const MusicStorage* MusicStorage::Find(const std::vector<MusicStorage>& list, int ID)
{
    for (const MusicStorage& m : list)
        if (m.ID == ID)
            return &m;
    return nullptr;
}

// The strings are the names the visitor sees, so a renamed member should keep its string if
// existing data is to match. Alternatives are visited whichever mode is selected, such as both the
// number and the name of the loading scene; the methods below choose between them.
void SettingsManager::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("actionListOnStart", actionListOnStart);
    v.Field("movementMethod", movementMethod);
    v.Field("inputMethod", inputMethod);
    v.Field("interactionMethod", interactionMethod);
    // Visited directly on this visitor, not under a field name of its own, so the inventory fields
    // sit beside the others and their names must not clash with any here.
    inventorySettings.VisitFields(v);
    v.Field("hideUnhandledHotspots", hideUnhandledHotspots);
    v.Field("hotspotDetection", hotspotDetection);
    v.Field("placeDistantHotspotsOnSeparateLayer", placeDistantHotspotsOnSeparateLayer);
    v.Field("hotspotIconDisplay", hotspotIconDisplay);
    v.Field("hotspotDrawing", hotspotDrawing);
    v.Field("hotspotIcon", hotspotIcon);
    v.Field("hotspotIconTexture", hotspotIconTexture);
    v.Field("scaleHighlightWithMouseProximity", scaleHighlightWithMouseProximity);
    v.Field("allowGameplayDuringConversations", allowGameplayDuringConversations);
    v.Field("useFPCamDuringConversations", useFPCamDuringConversations);
    v.Field("activeInputs", activeInputs);
    v.Field("useLoadingScreen", useLoadingScreen);
    v.Field("loadingSceneIs", loadingSceneIs);
    v.Field("loadingScene", loadingScene);
    v.Field("loadingSceneName", loadingSceneName);
    v.Field("useAsyncLoading", useAsyncLoading);
    v.Field("loadingDelay", loadingDelay);
    v.Field("verticalReductionFactor", verticalReductionFactor);
    v.Field("forceAspectRatio", forceAspectRatio);
    v.Field("wantedAspectRatio", wantedAspectRatio);
    v.Field("landscapeModeOnly", landscapeModeOnly);
    v.Field("cameraPerspective", cameraPerspective);
    v.Field("movingTurning", movingTurning);
    v.Field("playerSwitching", playerSwitching);
    v.Field("shareInventory", shareInventory);
    v.Field("showDebugLogs", showDebugLogs);
    v.Field("showActiveActionLists", showActiveActionLists);
    v.Field("printActionCommentsInConsole", printActionCommentsInConsole);
    v.Field("blackOutWhenSkipping", blackOutWhenSkipping);
    v.Field("player", player);
    v.Field("players", players);
    v.Field("hotspotLayer", hotspotLayer);
    v.Field("deactivatedLayer", deactivatedLayer);
    v.Field("navMeshLayer", navMeshLayer);
    v.Field("saveFileName", saveFileName);
    // Has to come after the field is visited, since it tests the value just read. An empty name is
    // accepted without a report, and nothing is checked when the visitor is not reading. The
    // report does not alter saveFileName, so the rejected text stays in the member.
    if (v.IsReading() && !saveFileName.empty() && !SaveNaming::IsSafeFileName(saveFileName))
        v.ReportFieldError("saveFileName", "not a plain file name (no separators, \"..\" or control characters); saves use the default name");
    v.Field("maxSaves", maxSaves);
    v.Field("useProfiles", useProfiles);
    v.Field("useJsonSerialization", useJsonSerialization);
    v.Field("saveTimeDisplay", saveTimeDisplay);
    v.Field("customSaveFormat", customSaveFormat);
    v.Field("orderSavesByUpdateTime", orderSavesByUpdateTime);
    v.Field("takeSaveScreenshots", takeSaveScreenshots);
    v.Field("reloadSceneWhenLoading", reloadSceneWhenLoading);
    v.Field("emptyPlayerID", emptyPlayerID);
    v.Field("defaultLanguage", defaultLanguage);
    v.Field("defaultShowSubtitles", defaultShowSubtitles);
    v.Field("defaultSfxVolume", defaultSfxVolume);
    v.Field("defaultMusicVolume", defaultMusicVolume);
    v.Field("defaultSpeechVolume", defaultSpeechVolume);
    v.Field("hideLockedCursor", hideLockedCursor);
    v.Field("runConversationsWithKeys", runConversationsWithKeys);
    v.Field("autoHideInteractionIcons", autoHideInteractionIcons);
    v.Field("allowDefaultinteractions", allowDefaultinteractions);
    v.Field("directTouchScreen", directTouchScreen);
    v.Field("firstPersonTouchScreen", firstPersonTouchScreen);
    v.Field("rightClickInventory", rightClickInventory);
    v.Field("autoCycleWhenInteract", autoCycleWhenInteract);
    v.Field("doubleTapHotspots", doubleTapHotspots);
    v.Field("hotspotsInVicinity", hotspotsInVicinity);
    v.Field("distantHotspotLayer", distantHotspotLayer);
    v.Field("hotspotRaycastLength", hotspotRaycastLength);
    v.Field("playerFacesHotspots", playerFacesHotspots);
    v.Field("onlyFaceHotspotOnSelect", onlyFaceHotspotOnSelect);
    v.Field("stopPlayerOnClickHotspot", stopPlayerOnClickHotspot);
    v.Field("cycleInventoryCursors", cycleInventoryCursors);
    v.Field("highlightProximityFactor", highlightProximityFactor);
    v.Field("occludeIcons", occludeIcons);
    v.Field("hideIconUnderInteractionMenu", hideIconUnderInteractionMenu);
    v.Field("onlyInteractWhenCursorUnlocked", onlyInteractWhenCursorUnlocked);
    v.Field("selectInteractions", selectInteractions);
    v.Field("offsetTouchCursor", offsetTouchCursor);
    v.Field("touchUpWhenPaused", touchUpWhenPaused);
    v.Field("dragDropThreshold", dragDropThreshold);
    v.Field("dragWalkThreshold", dragWalkThreshold);
    v.Field("dragRunThreshold", dragRunThreshold);
    v.Field("assumeInputsDefined", assumeInputsDefined);
    v.Field("scaleCursorSpeedWithScreen", scaleCursorSpeedWithScreen);
    v.Field("disableFreeAimWhenDragging", disableFreeAimWhenDragging);
    v.Field("allowDefaultInventoryInteractions", allowDefaultInventoryInteractions);
    v.Field("limitDirectMovement", limitDirectMovement);
    v.Field("clickTemplate", clickTemplate);
    v.Field("walkableClickRange", walkableClickRange);
    v.Field("navMeshSearchDirection", navMeshSearchDirection);
    v.Field("doubleClickMovement", doubleClickMovement);
    v.Field("destinationAccuracy", destinationAccuracy);
    v.Field("pathfindUpdateFrequency", pathfindUpdateFrequency);
    v.Field("experimentalAccuracy", experimentalAccuracy);
    v.Field("rotationsAffectedByVerticalReduction", rotationsAffectedByVerticalReduction);
    v.Field("navMeshRaycastLength", navMeshRaycastLength);
    v.Field("disableMovementWhenInterationMenusAreOpen", disableMovementWhenInterationMenusAreOpen);
    v.Field("activeWhenUnhandled", activeWhenUnhandled);
    v.Field("volumeControl", volumeControl);
    // Music and ambience are separate lists, so the same ID may stand for a different track in
    // each; MusicStorage::Find searches only the list it is given.
    v.Field("musicStorages", musicStorages);
    v.Field("ambienceStorages", ambienceStorages);
    v.Field("playMusicWhilePaused", playMusicWhilePaused);
    v.Field("playAmbienceWhilePaused", playAmbienceWhilePaused);
    v.Field("audioMixer", audioMixer);
    v.Field("musicMixerParameter", musicMixerParameter);
    v.Field("sfxMixerParameter", sfxMixerParameter);
    v.Field("speechMixerParameter", speechMixerParameter);
}

const SettingsManager& SettingsManager::InUse()
{
    if (const SettingsManager* s = KickStarter::settingsManager())
        return *s;
    // Built on the first call made without a loaded asset, then shared by later ones. Callers
    // should fetch the settings again instead of keeping the reference, because it does not switch
    // over when an asset is loaded afterwards.
    static const SettingsManager defaults;
    return defaults;
}

// With the default offset of 0.1, a destinationAccuracy of 0 gives 0.1 + 1 - 0 = 1.1 units, and an
// accuracy of 1 gives 0.1. Higher accuracy therefore means a smaller arrival radius.
float SettingsManager::GetDestinationThreshold(float offset) const { return offset + 1.0f - destinationAccuracy; }

SelectInteractions SettingsManager::SelectInteractionMethod() const
{
    // The authored selectInteractions counts only when both conditions hold; in other setups it
    // keeps its value but is ignored.
    if (interactionMethod == Vask_InteractionMethod::ChooseHotspotThenInteraction && inputMethod != InputMethod::TouchScreen)
        return selectInteractions;
    return SelectInteractions::ClickingMenu;
}

bool SettingsManager::ApplyMixerVolume(SoundType type, float volume) const
{
    // False here tells the caller that no mixer parameter was touched, either because volumes are
    // applied per source or because no mixer is assigned.
    if (volumeControl != VolumeControl::AudioMixerGroups || !audioMixer)
        return false;
    const std::string* parameter = nullptr;
    switch (type) {
    case SoundType::Music: parameter = &musicMixerParameter; break;
    case SoundType::SFX: parameter = &sfxMixerParameter; break;
    case SoundType::Speech: parameter = &speechMixerParameter; break;
    // This type has no parameter of its own, so its volume cannot be driven through the mixer.
    case SoundType::Other: return false;
    }
    // The options hold linear volumes while the exposed parameters are in decibels, hence the
    // conversion. The result is the mixer's own answer, so false can also come from this call.
    return audioMixer->SetFloat(*parameter, Engine::LinearToDecibels(volume));
}

// The three results are dropped on purpose of simplicity in the caller: in per-source mode each
// call returns early and the whole method has no effect.
void SettingsManager::ApplyMixerVolumes() const
{
    ApplyMixerVolume(SoundType::Music, Options::GetMusicVolume());
    ApplyMixerVolume(SoundType::SFX, Options::GetSFXVolume());
    ApplyMixerVolume(SoundType::Speech, Options::GetSpeechVolume());
}

bool SettingsManager::IsInLoadingScene() const
{
    if (!useLoadingScreen)
        return false;
    Engine::World* world = Engine::World::Current();
    // Without a current world or an active scene the answer is false, so this can be asked before
    // anything is loaded.
    Engine::Scene* scene = world ? world->GetActiveScene() : nullptr;
    if (!scene)
        return false;
    if (loadingSceneIs == ChooseSceneBy::Number)
        return scene->buildIndex == loadingScene;
    // The empty check keeps an unset loadingSceneName from matching a scene that has no name.
    return !loadingSceneName.empty() && scene->name == loadingSceneName;
}

std::string SettingsManager::GetDefaultPlayer() const
{
    // With switching allowed, the first template marked as default wins, and without a mark the
    // first in the list does. For IDs 3 and 5 with only 5 marked, the template of 5 is returned;
    // with neither marked, that of 3. The single player field is not consulted in this mode, even
    // when the list is empty.
    if (playerSwitching == PlayerSwitching::Allow) {
        for (auto& p : players)
            if (p.isDefault)
                return p.playerOb;
        return players.empty() ? std::string() : players.front().playerOb;
    }
    return player;
}

int SettingsManager::GetDefaultPlayerID() const
{
    // Must choose by the same rule as GetDefaultPlayer, or the ID and the template name would
    // describe different players. An empty list gives 0, which can also be a real template's ID,
    // so 0 alone does not show that a player exists.
    if (playerSwitching == PlayerSwitching::Allow) {
        for (auto& p : players)
            if (p.isDefault)
                return p.ID;
        return players.empty() ? 0 : players.front().ID;
    }
    // Without switching there is a single player, whose ID is fixed at 0; IDs in the players list
    // are ignored.
    return 0;
}

} // namespace Vask
