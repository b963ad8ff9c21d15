#include "framework/core/FrameworkHooks.h"

#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveSystem.h"
#include "framework/scenes/SceneChanger.h"

namespace Vask {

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
    save.savePlayerData = [previousSave](PlayerData& record) {
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->SavePlayerData(record);
        if (previousSave)
            previousSave(record);
    };
    auto previousExtras = save.applyPlayerExtras;
    save.applyPlayerExtras = [previousExtras](const PlayerData& record) {
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->LoadPlayerData(record, true);
        if (previousExtras)
            previousExtras(record);
    };
}

} // namespace Vask
