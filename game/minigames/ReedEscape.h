#pragma once
// The reeds at night: shots at random intervals light the sky, screams ring out for the first cycles, the
// player holds breath while soldiers search, and the companion follows when left behind. Caught (the busted
// variable set by the scene's lists), a last shot follows after a moment.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Vask {
class Cutscene;
class GVar;
class NPC;
class Sound;
} // namespace Vask

class ReedEscape : public Engine::Component {
    ENGINE_TYPE(ReedEscape)
public:
    /// Mean seconds between shots (each wait is 0.5 to 1.5 times this).
    float cycle = 5.0f;
    std::vector<std::shared_ptr<Engine::AudioClip>> screamClip;
    std::vector<std::shared_ptr<Engine::AudioClip>> gunshotClip;
    Engine::Ref<Vask::Sound> sound;
    /// Seconds of each half of the sky flash.
    float duration = 1.0f;
    /// Camera background colours: the night and the muzzle flash.
    Engine::Color normalColor{0.05f, 0.07f, 0.15f, 1};
    Engine::Color brightColor{0.9f, 0.85f, 0.6f, 1};
    /// Label of the local boolean that says the soldiers are searching.
    std::string searchVarString;
    /// The companion.
    Engine::Ref<Vask::NPC> mom;
    /// Makes the companion follow.
    Engine::Ref<Vask::Cutscene> followAction;
    /// World units beyond which the companion starts to follow.
    float minDistance = 3.0f;
    bool isFollowing = false;
    bool running = false;
    int screamCount = 0;
    bool bustedRunning = false;
    /// Label of the local boolean that says the player has been caught.
    std::string bustedVarString;

    Vask::GVar* searchVar = nullptr;
    Vask::GVar* bustedVar = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    /// When the busted variable is set and the busted sequence has not begun: a shot and a flash 1.5 s later.
    void CheckBusted();

    ENGINE_METHODS(Engine::Component, Engine::Method("CheckBusted", &ReedEscape::CheckBusted))

private:
    Engine::Routine Cycle();
    Engine::Routine Busted();
    Engine::Routine Flash();
    void PlayGunshot(size_t index);
};
