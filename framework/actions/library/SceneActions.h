#pragma once
// The scene actions: switch scene, switch to the previous scene, add or remove a sub-scene, check the
// current or previous scene, check a scene attribute.
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/ParameterType.h"
#include "framework/actions/library/ActionEnums.h"

#include <string>

namespace Vask {

class SceneInfo;
class SceneSettings;
enum class ChooseSceneBy;

enum class SceneAddRemove : int { Add = 0, Remove = 1 };

/// "Scene: Switch" — changes to another scene (or only preloads it).
class ActionScene : public Action {
    ENGINE_TYPE(ActionScene)
public:
    ChooseSceneBy chooseSceneBy;
    int sceneNumber = 0;
    int sceneNumberParameterID = -1;
    std::string sceneName;
    int sceneNameParameterID = -1;
    bool assignScreenOverlay = false;
    bool onlyPreload = false;
    bool relativePosition = false;
    Engine::Ref<Engine::Object> relativeMarker;
    int relativeMarkerID = 0;
    int relativeMarkerParameterID = -1;
    bool forceReload = false;

    ActionScene();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    ActionEnd End(const ActionSequence& actions) override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    bool IsPreloadOnly() const { return onlyPreload && !relativePosition; }
    void ChangeScene();
};

/// "Scene: Switch previous" — changes to the scene the player last left.
class ActionSceneSwitchPrevious : public Action {
    ENGINE_TYPE(ActionSceneSwitchPrevious)
public:
    bool assignScreenOverlay = false;
    bool onlyPreload = false;
    bool relativePosition = false;
    Engine::Ref<Engine::Object> relativeMarker;
    int relativeMarkerID = 0;
    int relativeMarkerParameterID = -1;

    ActionSceneSwitchPrevious();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    ActionEnd End(const ActionSequence& actions) override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    bool IsPreloadOnly() const { return onlyPreload && !relativePosition; }
    /// False (with the warning) when there is no previous scene.
    bool HasPrevious() const;
    void ChangeScene();
};

/// "Scene: Add or remove" — opens or closes a sub-scene.
class ActionSceneAdd : public Action {
    ENGINE_TYPE(ActionSceneAdd)
public:
    SceneAddRemove sceneAddRemove = SceneAddRemove::Add;
    bool runCutsceneOnStart = false;
    ChooseSceneBy chooseSceneBy;
    int sceneNumber = 0;
    int sceneNumberParameterID = -1;
    std::string sceneName;
    int sceneNameParameterID = -1;
    /// Run-time: the second call has happened.
    bool waitedOneMoreFrame = false;

    ActionSceneAdd();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Scene: Check" — compares the current or previous scene with a name or number.
class ActionSceneCheck : public ActionCheck {
    ENGINE_TYPE(ActionSceneCheck)
public:
    enum class SceneToCheck : int { Current = 0, Previous = 1 };
    enum class IntCondition : int { EqualTo = 0, NotEqualTo = 1 };

    ChooseSceneBy chooseSceneBy;
    SceneToCheck sceneToCheck = SceneToCheck::Current;
    int sceneNumberParameterID = -1;
    int sceneNumber = 0;
    int sceneNameParameterID = -1;
    std::string sceneName;
    IntCondition intCondition = IntCondition::EqualTo;

    ActionSceneCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Scene: Check attribute" — compares one of the current scene's attributes with an entered value.
class ActionSceneCheckAttribute : public ActionCheck {
    ENGINE_TYPE(ActionSceneCheckAttribute)
public:
    int attributeID = -1;
    /// Used in the editor only.
    int attributeNumber = 0;
    int intValue = 0;
    float floatValue = 0.0f;
    Vask::IntCondition intCondition = Vask::IntCondition::EqualTo;
    /// Used in the editor only.
    bool isAdditive = false;
    BoolValue boolValue = BoolValue::True;
    BoolCondition boolCondition = BoolCondition::EqualTo;
    std::string stringValue;
    bool checkCase = true;
    /// The current scene's settings, taken when the action joins its list.
    Engine::Ref<SceneSettings> sceneSettings;

    ActionSceneCheckAttribute();
    void AssignParentList(ActionList* list) override;
    ActionEnd End(const ActionSequence& actions) override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the five scene actions (idempotent).
void RegisterSceneActions();

} // namespace Vask
