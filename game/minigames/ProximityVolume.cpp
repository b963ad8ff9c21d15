/*
 * Sets a Sound's relative volume from the player's distance on every frame. Start fills in a
 * missing Sound from the same object and warns about settings that leave nothing to fade; Update
 * skips frames without a player or a Sound.
 */
#include "game/minigames/ProximityVolume.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/audio/Sound.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"

void ProximityVolume::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("AS", AS);
    v.Field("distance", distance);
    v.Field("distMultiplier", distMultiplier);
}

void ProximityVolume::Start()
{
    if (!AS)
        AS = GetObject().GetComponent<Vask::Sound>();
    if (!AS)
        Engine::Log::Warning("ProximityVolume on \"" + GetObject().name + "\": no Sound to set");
    if (distMultiplier <= 0)
        Engine::Log::Warning("ProximityVolume on \"" + GetObject().name + "\": distMultiplier " + std::to_string(distMultiplier) +
                             " is not positive; the sound keeps its full volume at any distance");
}

void ProximityVolume::Update()
{
    Vask::Player* player = Vask::KickStarter::player();
    Vask::Sound* sound = AS.Get();
    if (!player || !sound)
        return;
    // In the scene's plane: depth only orders sprites.
    const Engine::Vec3 d = player->GetTransform().GetPosition() - GetTransform().GetPosition();
    distance = Engine::Vec2{d.x, d.y}.Magnitude();
    // A multiplier of zero or less counts as 0, which makes the volume below a constant 1.
    const float multiplier = distMultiplier > 0 ? distMultiplier : 0.0f;
    // The sound's own volume handling applies the player's volume option and clamps far-away negatives to 0.
    sound->SetVolume(1.0f - distance * distance * multiplier);
}
