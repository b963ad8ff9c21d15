/*
 * Adds the crossfade and soundtrack components to the engine's shared type registry, which must
 * happen before anything looks them up there.
 */
#include "framework/audio/AudioTypes.h"

#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "framework/audio/MusicCrossfade.h"
#include "framework/audio/Soundtrack.h"
#include "framework/core/KickStarter.h"
#include "framework/scenes/SceneChanger.h"

namespace Vask {

void RegisterAudioTypes()
{
    auto& r = Engine::TypeRegistry::Instance();
    r.Register<MusicCrossfade>();
    r.Register<Soundtrack>();
}

} // namespace Vask
