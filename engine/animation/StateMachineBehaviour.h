#pragma once
// Code attached to animator states in data (registered types), told when its state is entered, updated and left.
#include "engine/core/Serialize.h"

namespace Engine {

class Animator;
struct AnimatorStateInfo;

/// One instance is shared by every animator using the controller; keep per-animator state on the animator's
/// object, not here.
class StateMachineBehaviour : public Serializable {
public:
    std::string_view TypeName() const override { return "StateMachineBehaviour"; }
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

} // namespace Engine
