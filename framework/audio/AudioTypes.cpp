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
    // One-shot sounds of a scene being left go once they have finished.
    if (!SceneChanger::hooks.releaseSceneSounds)
        SceneChanger::hooks.releaseSceneSounds = [] {
            if (Engine::World* world = Engine::World::Current())
                for (Sound* sound : world->FindObjectsOfType<Sound>())
                    sound->TryDestroy();
        };
}

} // namespace Vask
