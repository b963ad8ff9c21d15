#pragma once
#include <string>
#include <vector>

namespace Engine {
class FieldVisitor;
}

namespace Vask {

/// A key-to-list binding that may be switched on and off during play.
class ActiveInput {
public:
    int ID = 0;
    std::string inputName;
    bool enabledOnStart = true;
    bool isEnabled = true;

    /// Brings old definitions up to date (nothing to do yet).
    static void Upgrade(std::vector<ActiveInput>& inputs) {}
    void SetDefaultState() { isEnabled = enabledOnStart; }

    void VisitFields(Engine::FieldVisitor& v);
};

} // namespace Vask
