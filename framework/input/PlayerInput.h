#pragma once
// Touch and mouse input states (per scene, on the game engine object).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Vask {

class Conversation;

enum class MouseState { Normal = 0, SingleClick = 1, RightClick = 2, DoubleClick = 3, HeldDown = 4, LetGo = 5 };

class PlayerInput : public Engine::Component {
    ENGINE_TYPE(PlayerInput)
public:
    /// The game's time scale, restored when a pause ends.
    float timeScale = 1.0f;
    Engine::Ref<Conversation> activeConversation;
    MouseState mouseState = MouseState::Normal;

    virtual void OnAwake() {}
    virtual void DetectConversationInputs() {}
    /// Conversation number keys in the GUI pass.
    virtual void DetectConversationNumerics() {}
    virtual void UpdateInput() {}
    virtual void UpdateDirectInput() {}
    virtual void DrawDragLine() {}
    /// Applies the drag force to a dragged object (physics pass).
    virtual void _FixedUpdate() {}
    /// A conversation is open (or, with alsoPendingOption, an option's reply is about to return to it).
    virtual bool IsInConversation(bool alsoPendingOption = false) const { return activeConversation.Get() != nullptr; }
    MouseState GetMouseState() const { return mouseState; }
    /// Sets the game's time scale (and the engine's, unless paused).
    virtual void SetTimeScale(float scale);

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("timeScale", timeScale); }
};

} // namespace Vask
