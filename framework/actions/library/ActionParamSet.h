#pragma once
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/library/ActionEnums.h"

#include <memory>
#include <string>

namespace Engine {
class Object;
class Asset;
} // namespace Engine

namespace Vask {

class ActionList;
class ActionListAsset;

/// "ActionList: Set parameter" — sets a parameter of this list, another scene list or an asset.
class ActionParamSet : public Action {
    ENGINE_TYPE(ActionParamSet)
public:
    ListSource actionListSource = ListSource::InScene;
    Engine::Ref<ActionList> actionList;
    int actionListConstantID = 0;
    std::shared_ptr<ActionListAsset> actionListAsset;
    bool changeOwn = false;
    int parameterID = -1;
    int parameterToCopyID = -1;
    int intValue = 0;
    int intValueMax = 0;
    float floatValue = 0.0f;
    float floatValueMax = 0.0f;
    std::string stringValue;
    Engine::Ref<Engine::Object> sceneObjectValue;
    int sceneObjectConstantID = 0;
    std::shared_ptr<Engine::Asset> assetObjectValue;
    Engine::Vec3 vector3Value{};
    SetParamMethod setParamMethod = SetParamMethod::EnteredHere;
    int globalVariableID = 0;
    int ownParamID = -1;

    /// Run-time: the parameter to set and the one to copy from (null when not found).
    ActionParameter* _parameter = nullptr;
    ActionParameter* _parameterToCopy = nullptr;

    ActionParamSet();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    std::vector<ActionParameter>* TargetParameters(std::vector<ActionParameter>* own, bool& toAsset);
};

/// Name of a parameter type as authors see it ("Integer", "SceneObject", ...).
const char* ParameterTypeName(ParameterType type);

} // namespace Vask
