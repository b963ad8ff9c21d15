#pragma once
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class Animator;
}
namespace Vask {
class GVar;
}

/// A soldier in the reeds: when the awake variable reaches its number it searches once for `duration` seconds
/// (animator flag "Searching" and the shared search variable).
class Soldier_Reeds : public Engine::Component {
    ENGINE_TYPE(Soldier_Reeds)
public:
    std::string searchVarString;
    std::string awakeVarString;
    /// Flag "Searching".
    Engine::Ref<Engine::Animator> anim;
    /// The awake variable's value that wakes this soldier.
    int num = 0;
    /// Seconds of searching.
    float duration = 5.0f;
    bool awoken = false;
    /// Searching right now.
    bool searching = false;

    Vask::GVar* searchVar = nullptr;
    Vask::GVar* awakeVar = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    Engine::Routine Search();
};
