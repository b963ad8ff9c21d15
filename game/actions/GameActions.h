#pragma once
// The game's own one-frame actions: sprite swaps, halting the player, the speech anchor, the camera's
// background colour, and the check that is true only on a device's very first run.
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"

#include <memory>

namespace Engine {
class Object;
class Sprite;
} // namespace Engine

/// The main camera's background colour becomes customColor (set again on the second call).
class ChangeCameraBGColorAction : public Vask::Action {
    ENGINE_TYPE(ChangeCameraBGColorAction)
public:
    Engine::Color customColor{0, 0, 0, 1};

    ChangeCameraBGColorAction();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Apply() const;
};

/// The object's sprite renderer shows `sprite` (nothing when it is not set).
class ChangeSpriteAction : public Vask::Action {
    ENGINE_TYPE(ChangeSpriteAction)
public:
    Engine::Ref<Engine::Object> gO;
    /// How a list stored as an asset names the object: its constant ID, or an object parameter.
    int constantID = 0;
    int parameterID = -1;
    std::shared_ptr<Engine::Sprite> sprite;

    ChangeSpriteAction();
    void AssignValues(std::vector<Vask::ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeObject;
};

/// The current player stops its path.
class CustomHaltAction : public Vask::Action {
    ENGINE_TYPE(CustomHaltAction)
public:
    CustomHaltAction();
    float Run() override;
};

/// Moves the player's speech anchor above or below the player, or by an authored offset.
class CustomSetSpeechPosition : public Vask::Action {
    ENGINE_TYPE(CustomSetSpeechPosition)
public:
    enum class SpeechPositionEnum : int { Top = 0, Bottom = 1, Custom = 2 };

    SpeechPositionEnum positionType = SpeechPositionEnum::Top;
    /// Offset from the player's speech point; Top and Bottom overwrite it for good.
    Engine::Vec2 dir{0, 0};

    CustomSetSpeechPosition();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Apply();
};

/// True only the first time it is ever evaluated on this device (the key "FIRSTTIMEOPENING").
class FirstTimeCheck : public Vask::ActionCheck {
    ENGINE_TYPE(FirstTimeCheck)
public:
    FirstTimeCheck();
    bool CheckCondition() override;
};

/// Shows or hides the journal or inventory button of the game's drawer.
class ChangeInventoryButtonStateAction : public Vask::Action {
    ENGINE_TYPE(ChangeInventoryButtonStateAction)
public:
    enum class UIType : int { JournalButton = 0, InventoryButton = 1 };

    bool state = true;
    UIType uiType = UIType::JournalButton;

    ChangeInventoryButtonStateAction();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Chooses where subtitles appear: at the top or bottom edge, or above the speaker.
class SubtitlePosition : public Vask::Action {
    ENGINE_TYPE(SubtitlePosition)
public:
    enum class SubtitleTypeEnum : int { Top = 0, Bottom = 1, Speaker = 2 };

    SubtitleTypeEnum subtitleType = SubtitleTypeEnum::Bottom;

    SubtitlePosition();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Apply() const;
};

/// Registers the game's own actions.
void RegisterGameActions();
