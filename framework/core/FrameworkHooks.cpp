/*
 * Fills the hook tables of the scene changer and the save system, so that these two can reach the
 * camera, player input and settings without calling them directly. The parts are looked up through
 * KickStarter when a hook runs, not when it is installed, and a missing part is skipped.
 */
#include "framework/core/FrameworkHooks.h"

#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/ActiveInput.h"
#include "framework/input/PlayerInput.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneChanger.h"

namespace Vask {

// The fade hooks are set only if empty, but the save hooks wrap whatever is there, so a second
// call would make the save and load steps run twice.
void ConnectFrameworkHooks()
{
    SceneHooks& scene = SceneChanger::hooks;
    if (!scene.fadeOutInstant)
        scene.fadeOutInstant = [] {
            if (MainCamera* camera = KickStarter::mainCamera())
                camera->FadeOut(0);
        };
    if (!scene.fadeIn)
        scene.fadeIn = [](float seconds) {
            if (MainCamera* camera = KickStarter::mainCamera())
                camera->FadeIn(seconds);
        };

    SaveGameHooks& save = SaveSystem::hooks;
    // The player's record carries the scene changer's fields first; later owners chain after it.
    auto previousSave = save.savePlayerData;
    // The old handler is captured by value because this assignment replaces it and the lambda
    // outlives this function.
    save.savePlayerData = [previousSave](PlayerData& record) {
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->SavePlayerData(record);
        if (PlayerInput* input = KickStarter::playerInput())
            input->SavePlayerData(record);
        if (previousSave)
            previousSave(record);
    };
    // Player input's share of the main record: time scale, active arrows and conversation, and the active inputs.
    auto previousMain = save.saveMainData;
    save.saveMainData = [previousMain](MainData& main) {
        if (PlayerInput* input = KickStarter::playerInput())
            input->SaveMainData(main);
        if (SettingsManager* settings = KickStarter::settingsManager())
            main.activeInputsData = ActiveInput::GetSaveData(settings->activeInputs);
        if (previousMain)
            previousMain(main);
    };
    auto previousLoadMain = save.loadMainData;
    // Mirrors saveMainData: input first, then the active inputs, then the earlier handler.
    save.loadMainData = [previousLoadMain](const MainData& main, const PlayerData* record, const SelectiveLoad& selective) {
        if (PlayerInput* input = KickStarter::playerInput())
            input->LoadMainData(main);
        if (SettingsManager* settings = KickStarter::settingsManager())
            ActiveInput::LoadSaveData(settings->activeInputs, main.activeInputsData);
        if (previousLoadMain)
            previousLoadMain(main, record, selective);
    };
    auto previousExtras = save.applyPlayerExtras;
    // Restores in the order used for saving: scene changer, input, earlier handler.
    save.applyPlayerExtras = [previousExtras](const PlayerData& record) {
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->LoadPlayerData(record, true);
        if (PlayerInput* input = KickStarter::playerInput())
            input->LoadPlayerData(record);
        if (previousExtras)
            previousExtras(record);
    };
}

} // namespace Vask
