/*
 * Holds a walkable list of nodes and decides which one comes next. Walkers pass in their current
 * and previous node, so the path keeps no progress of its own. The same object can carry a route
 * laid out beforehand or be rewritten as a one-way navigation route.
 */
#include "framework/characters/Paths.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

void NodeCommand::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("cutscene", cutscene);
    v.Field("actionListAsset", actionListAsset);
    v.Field("parameterID", parameterID);
}

void Paths::Awake()
{
    if (nodes.empty())
        nodes.push_back(GetTransform().GetPosition());
    else
        nodes[0] = GetTransform().GetPosition();
    if (nodePause < 0)
        nodePause = 0;
}

int Paths::GetNextNode(int current, int previous, bool playerControlled) const
{
    const int count = static_cast<int>(nodes.size());
    // A single node leads nowhere, so even Loop and PingPong end here.
    if (count <= 1)
        return -1;
    const int last = count - 1;
    // Under player control the path type is ignored: movement goes forward and ends at the last
    // node.
    if (playerControlled) {
        if (current == 0)
            return 1;
        return current < last ? current + 1 : -1;
    }
    switch (pathType) {
    case Vask_PathType::Loop:
        return current < last ? current + 1 : 0;
    case Vask_PathType::ForwardOnly:
        return current < last ? current + 1 : -1;
    case Vask_PathType::ReverseOnly:
        return current > 0 ? current - 1 : -1;
    case Vask_PathType::PingPong:
        // The direction is read from the last step. On nodes 0 to 3, arriving at 3 from 2 turns
        // back to 2, then 2 from 3 leads to 1, and 0 from 1 leads to 1 again.
        if (current < previous)
            return current > 0 ? current - 1 : 1;
        return current < last ? current + 1 : current - 1;
    case Vask_PathType::IsRandom: {
        // Uniform over the other nodes.
        int r = Engine::Random::Range(0, last);
        // Skipping over the current node: with nodes 0 to 3 and current 1, the draws 0, 1 and 2
        // become 0, 2 and 3.
        return r >= current ? r + 1 : r;
    }
    }
    return -1;
}

void Paths::BuildNavPath(const std::vector<Engine::Vec3>& points)
{
    affectY = false;
    nodePause = 0;
    pathType = Vask_PathType::ForwardOnly;
    // Commands are matched to nodes by index, so old ones would fire at unrelated points of the
    // new route.
    nodeCommands.clear();
    const Engine::Vec3 own = GetTransform().GetPosition();
    nodes.clear();
    nodes.push_back(own);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            Engine::Vec3 d = points[0] - own;
            const float gap = SceneSettings::IsNative2D() ? Engine::Vec2{d.x, d.y}.Magnitude() : Engine::Vec2{d.x, d.z}.Magnitude();
            // A first point on top of the own position would repeat node 0. Only the movement
            // plane is compared, so a pure height difference in 3D is skipped too.
            if (gap < 0.001f)
                continue;
        }
        nodes.push_back(points[i]);
    }
}

bool Paths::HasCommandAt(int n) const
{
    // The command list may be shorter than the node list; nodes beyond its end have no command.
    if (n < 0 || n >= static_cast<int>(nodeCommands.size()))
        return false;
    const NodeCommand& c = nodeCommands[static_cast<size_t>(n)];
    return commandSource == ActionListSource::InScene ? c.cutscene.Get() != nullptr : c.actionListAsset != nullptr;
}

void Paths::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("nodes", nodes);
    v.Field("nodeCommands", nodeCommands);
    v.Field("commandSource", commandSource);
    v.Field("pathType", pathType);
    v.Field("pathSpeed", pathSpeed);
    v.Field("teleportToStart", teleportToStart);
    v.Field("affectY", affectY);
    v.Field("nodePause", nodePause);
}

} // namespace Vask
