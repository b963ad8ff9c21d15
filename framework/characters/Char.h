#pragma once
// A character. The state handler drives it: _Update each frame, _LateUpdate late, _FixedUpdate each physics step.
#include "engine/core/Component.h"

#include <string>

namespace Vask {

class Paths;

class Char : public Engine::Component {
    ENGINE_TYPE(Char)
public:
    std::string speechLabel;
    bool isMoving = false;

    /// Registers with the state handler while enabled.
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;

    virtual void _Update() {}
    virtual void _LateUpdate() {}
    virtual void _FixedUpdate() {}
    virtual bool IsPlayer() const { return false; }
    /// Stops following any path.
    virtual void EndPath() { isMoving = false; }
    /// Display name in a language (0 = original).
    virtual std::string GetName(int languageNumber = 0) const;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
