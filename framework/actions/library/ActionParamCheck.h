#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"

#include <memory>
#include <string>

namespace Engine {
class Object;
class Asset;
} // namespace Engine

namespace Vask {

class GVar;

/// "ActionList: Check parameter" — compares a parameter of the running list with a value or another parameter.
class ActionParamCheck : public ActionCheck {
    ENGINE_TYPE(ActionParamCheck)
public:
    int parameterID = -1;
    int compareParameterID = -1;
    int intValue = 0;
    float floatValue = 0.0f;
    IntCondition intCondition = IntCondition::EqualTo;
    std::string stringValue;
    int compareVariableID = -1;
    Engine::Vec3 vector3Value{};
    Engine::Ref<Engine::Object> compareObject;
    int compareObjectConstantID = 0;
    std::shared_ptr<Engine::Asset> compareAssetObject;
    BoolValue boolValue = BoolValue::True;
    BoolCondition boolCondition = BoolCondition::EqualTo;
    VectorCondition vectorCondition = VectorCondition::EqualTo;

    /// Run-time: the parameter and the comparison parameter (null when absent).
    ActionParameter* _parameter = nullptr;
    ActionParameter* _compareParameter = nullptr;

    ActionParamCheck();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    ActionEnd End(const ActionSequence& actions) override;
    bool CheckCondition() override;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    /// The variable fetched for GlobalVariable / LocalVariable parameters (null when none).
    GVar* compareVariable = nullptr;
    bool hasFetched = false;
};

} // namespace Vask
