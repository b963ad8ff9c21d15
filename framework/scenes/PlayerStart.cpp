/*
 * Chooses the start that suits the scene the player came from and sets up the player, fade and
 * camera there. FindPlayerStart asks GetPlayerStart for a start, which tests each candidate with
 * Fits against the previous scene held by SceneChanger. SetPlayerStart then does the placing and
 * uses up the offset SceneChanger carried over. The previous-scene record must therefore be in
 * place before FindPlayerStart is called.
 */
#include "framework/scenes/PlayerStart.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneSettings.h"

#include <cmath>

namespace Vask {

PlayerStart::PlayerStart() : chooseSceneBy(ChooseSceneBy::Number) {}

void PlayerStart::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("chooseSceneBy", chooseSceneBy);
    v.Field("previousScene", previousScene);
    v.Field("previousSceneName", previousSceneName);
    v.Field("fadeInOnStart", fadeInOnStart);
    v.Field("fadeSpeed", fadeSpeed);
    v.Field("cameraOnStart", cameraOnStart);
    v.Field("playerOb", playerOb);
}

bool PlayerStart::Fits(const SceneInfo& previous) const
{
    // Only the chosen key counts: by name the number is ignored, and the reverse. An empty name or
    // a negative number fits nothing, even a previous scene that holds the same empty name or -1.
    if (chooseSceneBy == ChooseSceneBy::Name)
        return !previousSceneName.empty() && previousSceneName == previous.name;
    return previousScene >= 0 && previousScene == previous.number;
}

void PlayerStart::SetCameraOnStart()
{
    // If either camera is missing, the current view stays as it is.
    _Camera* camera = cameraOnStart.Get();
    MainCamera* mainCamera = KickStarter::mainCamera();
    if (camera && mainCamera)
        mainCamera->SetGameCamera(camera);
}

void PlayerStart::SetPlayerStart()
{
    // The fade does not depend on the player, so it also runs in a scene that has none.
    if (fadeInOnStart)
        if (MainCamera* camera = KickStarter::mainCamera())
            camera->FadeIn(fadeSpeed);

    SettingsManager* settings = KickStarter::settingsManager();
    Player* player = KickStarter::player();
    if (settings && player) {
        Engine::Vec3 forward = GetTransform().Forward();
        player->SetLookDirection(forward, true);
        Engine::Vec3 position = GetTransform().GetPosition();
        // Fetching the position clears the carried offset, so it is done once per placement. A
        // start at (10, 0, 5) with offset (1, 0, -2) puts the player at (11, 0, 3).
        if (SceneChanger* changer = KickStarter::sceneChanger())
            position = changer->GetStartPosition(position);
        // Screen-space movement walks on the scene's plane itself, so the start point is already on it.
        player->Teleport(position);
    }

    // First person wins over cameraOnStart, which is then ignored.
    const bool firstPerson = settings && settings->movementMethod == MovementMethod::FirstPerson;
    if (firstPerson) {
        if (MainCamera* camera = KickStarter::mainCamera())
            camera->SetFirstPerson();
    } else if (cameraOnStart) {
        SetCameraOnStart();
    } else {
        VaskDebug::LogWarning("PlayerStart '" + GetObject().name + "' has no Camera On Start");
        SceneSettings* sceneSettings = KickStarter::sceneSettings();
        // Only the camera is borrowed from the default start; the player stays at this one. When
        // this is the default start there is nothing to borrow.
        PlayerStart* defaultStart = sceneSettings ? sceneSettings->defaultPlayerStart.Get() : nullptr;
        if (defaultStart && defaultStart != this)
            defaultStart->SetCameraOnStart();
    }

    // Raised even when no player was placed, so listeners can receive a null player.
    EventManager::OnOccupyPlayerStart.Raise(player, this);
}

// ---- The scene settings' part: which start, and placing the player there ----

PlayerStart* SceneSettings::GetPlayerStart()
{
    // The default goes to the end of the list so that a start made for the previous scene wins
    // over it. If several fit, the first one found is used; if none fits, the default is returned,
    // or null when it is not set.
    PlayerStart* defaultStart = defaultPlayerStart.Get();
    std::vector<PlayerStart*> starts;
    for (PlayerStart* start : GetWorld().FindObjectsOfType<PlayerStart>(false, GetObject().GetScene()))
        if (start != defaultStart)
            starts.push_back(start);
    if (defaultStart)
        starts.push_back(defaultStart);

    SceneInfo previous = SceneInfo::None();
    if (SceneChanger* changer = KickStarter::sceneChanger())
        previous = changer->GetPreviousSceneInfo(true);
    for (PlayerStart* start : starts)
        if (start->Fits(previous))
            return start;
    return defaultStart;
}

bool SceneSettings::PlacesPlayer()
{
    // Looks in the current world's active scene, whereas GetPlayerStart searches the scene that
    // holds this object.
    Engine::World* world = Engine::World::Current();
    Engine::Scene* scene = world ? world->GetActiveScene() : nullptr;
    return scene && !world->FindObjectsOfType<PlayerStart>(false, scene).empty();
}

void SceneSettings::FindPlayerStart()
{
    // Without a main camera the player is not placed either, since the whole of SetPlayerStart is
    // skipped.
    PlayerStart* start = GetPlayerStart();
    if (!start || !KickStarter::mainCamera())
        return;
    start->SetPlayerStart();
}

} // namespace Vask
