#pragma once
#include "engine/core/Component.h"

#include <string>

namespace Vask {
class Cutscene;
class GVar;
} // namespace Vask

/// The office: the player is caught when the patrolling officer faces them (direction 1 right, 2 left, and
/// the player at or beyond his position that way), unless hidden or the officer is down.
class SchoolOffice : public Engine::Component {
    ENGINE_TYPE(SchoolOffice)
public:
    // Labels of the scene's local variables.
    std::string hiddenVar;
    std::string officerDirectionVar;
    std::string officerPosVar;
    std::string hermanPosVar;
    std::string officerDownVar;
    Engine::Ref<Vask::Cutscene> bustedCutscene;
    /// The busted cutscene has been started.
    bool running = false;

    Vask::GVar* hidden = nullptr;
    Vask::GVar* officerDown = nullptr;
    Vask::GVar* officerDirection = nullptr;
    Vask::GVar* officerPos = nullptr;
    Vask::GVar* hermanPos = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    /// Whether the officer sees the player now.
    bool IsSeen() const;
};
