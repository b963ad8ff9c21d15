#pragma once
// Named sets of variable values that can be applied at once.
#include "engine/core/Serialize.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Vask {

/// One variable's value in a preset.
class PresetValue {
public:
    int id = 0;
    int val = 0;
    float floatVal = 0.0f;
    std::string textVal;
    Engine::Vec3 vector3Val{};

    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("id", id);
        v.Field("val", val);
        v.Field("floatVal", floatVal);
        v.Field("textVal", textVal);
        v.Field("vector3Val", vector3Val);
    }
};

class VarPreset {
public:
    std::string label = "New preset";
    int ID = 0;
    std::vector<PresetValue> presetValues;

    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("label", label);
        v.Field("ID", ID);
        v.Field("presetValues", presetValues);
    }
};

} // namespace Vask
