#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "framework/characters/CharTypes.h"

#include <memory>
#include <vector>

namespace Vask {

class ActionList;
class ActionListAsset;

/// What runs when a character reaches a node.
struct NodeCommand {
    Engine::Ref<ActionList> cutscene;
    std::shared_ptr<ActionListAsset> actionListAsset;
    int parameterID = -1;

    void VisitFields(Engine::FieldVisitor& v);
};

/// A path of nodes a character can follow.
class Paths : public Engine::Component {
    ENGINE_TYPE(Paths)
public:
    /// Node 0 is always the path object's own position.
    std::vector<Engine::Vec3> nodes;
    std::vector<NodeCommand> nodeCommands;
    ActionListSource commandSource = ActionListSource::InScene;
    Vask_PathType pathType = Vask_PathType::ForwardOnly;
    PathSpeed pathSpeed = PathSpeed::Walk;
    bool teleportToStart = false;
    bool affectY = false;
    float nodePause = 0;

    /// Rewrites node 0 to the object's position and clamps the pause.
    void Awake() override;
    /// The node after current (coming from previous); -1 when the path ends there.
    int GetNextNode(int current, int previous, bool playerControlled) const;
    /// Whether a character at node n stops at the next step.
    bool WillStopAtNextNode(int n) const { return GetNextNode(n, n - 1, false) == -1; }
    /// Becomes a forward-only route from the own position through the points.
    void BuildNavPath(const std::vector<Engine::Vec3>& points);
    /// Whether node n has a command whose list is set.
    bool HasCommandAt(int n) const;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
