/*
 * Turns layer names into indices and bit masks through the current world's project table, which is
 * looked up on each call, so a stored index or mask holds only while that table keeps its order.
 */
#include "engine/physics/PhysicsTypes2D.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

Object* Collision2D::GetObject() const { return collider ? &collider->GetObject() : nullptr; }

namespace {
const std::vector<std::string>& LayerNames()
{
    static const std::vector<std::string> fallback{"Default"};
    World* w = World::Current();
    if (!w || w->project.layers.empty())
        return fallback;
    return w->project.layers;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // A table may hold empty strings for unnamed slots, and an empty name must not match one of
    // them.
    if (name.empty())
        return -1;
    const auto& names = LayerNames();
    for (size_t i = 0; i < names.size() && i < 32; ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    const auto& names = LayerNames();
    return layer >= 0 && layer < static_cast<int>(names.size()) && layer < 32 ? names[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    // With layers A, B and C, asking for A and C gives 1 | 4 = 5. The bits are gathered unsigned
    // so that layer 31 is a plain shift too.
    unsigned mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0)
            mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

int LayerMask::GetMask(const std::vector<std::string>& names)
{
    unsigned mask = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0)
            mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

} // namespace Engine
