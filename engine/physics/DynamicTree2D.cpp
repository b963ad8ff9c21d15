/*
 * Keeps boxes in a binary tree in which each inner node's box encloses both children, so a search
 * can skip whole branches. Leaves store enlarged boxes, which lets Move return without touching
 * the tree for small steps. Larger moves, Insert and Remove go through InsertLeaf and RemoveLeaf,
 * after which Refit repairs boxes and heights up to the root and lets Balance swap nodes on the
 * way. Nodes live in one vector and refer to each other by index, with released slots chained for
 * reuse.
 */
#include "engine/physics/DynamicTree2D.h"

#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

/// Margin around a stored box: a share of its size, so small steps of a walking character do not touch the tree.
constexpr float kMarginShare = 0.2f;
// Gives point-like boxes some slack too, as a share of zero size would be zero.
constexpr float kMinMargin = 1e-3f;

// Serves as the cost of a node. Unlike area it does not drop to zero for a flat box.
float Perimeter(float x0, float y0, float x1, float y1) { return 2 * ((x1 - x0) + (y1 - y0)); }

// A 10 by 4 box gets a margin of 2 on every side and is stored as 14 by 8.
float MarginOf(const Rect& box) { return std::max(kMarginShare * std::max(box.width, box.height), kMinMargin); }

} // namespace

// Growing the vector can move all nodes, so no Node reference may be held across this call.
int DynamicTree2D::Allocate()
{
    if (freeList < 0) {
        nodes.emplace_back();
        return static_cast<int>(nodes.size()) - 1;
    }
    const int id = freeList;
    // In a free slot, parent holds the next free index, so it has to be read before the node is
    // reset.
    freeList = nodes[static_cast<size_t>(id)].parent;
    nodes[static_cast<size_t>(id)] = Node{};
    return id;
}

void DynamicTree2D::Free(int id)
{
    Node& n = nodes[static_cast<size_t>(id)];
    n = Node{};
    n.parent = freeList;
    freeList = id;
}

// Resets the links along with the box, so the leaf must already be out of the tree or not yet in
// it.
void DynamicTree2D::SetLeafBox(Node& n, const Rect& box)
{
    const float m = MarginOf(box);
    n = Node{};
    n.x0 = box.x - m;
    n.y0 = box.y - m;
    n.x1 = box.XMax() + m;
    n.y1 = box.YMax() + m;
    n.height = 0;
}

int DynamicTree2D::Insert(const Rect& box)
{
    const int id = Allocate();
    SetLeafBox(nodes[static_cast<size_t>(id)], box);
    InsertLeaf(id);
    ++count;
    return id;
}

// The id must come from Insert and still be in the tree. Afterwards its slot can be reused, even
// for an inner node.
void DynamicTree2D::Remove(int proxy)
{
    RemoveLeaf(proxy);
    Free(proxy);
    --count;
}

// Returns whether the tree changed; the proxy id stays the same either way.
bool DynamicTree2D::Move(int proxy, const Rect& box)
{
    const Node& n = nodes[static_cast<size_t>(proxy)];
    const bool inside = n.x0 <= box.x && n.y0 <= box.y && n.x1 >= box.XMax() && n.y1 >= box.YMax();
    // A box that shrank a lot is stored again too, so queries do not keep meeting its old size.
    const float m = MarginOf(box);
    const float fitted = Perimeter(box.x - m, box.y - m, box.XMax() + m, box.YMax() + m);
    // A 10 by 10 box is stored as 14 by 14, perimeter 56. Shrunk to 1 by 1 its fitted perimeter is
    // 5.6, and 56 exceeds 4 * 5.6 = 22.4, so it is stored afresh although it still lies inside.
    if (inside && Perimeter(n.x0, n.y0, n.x1, n.y1) <= 4 * fitted)
        return false;
    // Any parent slot released here is the first one InsertLeaf takes back, so moving a box does
    // not grow the vector.
    RemoveLeaf(proxy);
    SetLeafBox(nodes[static_cast<size_t>(proxy)], box);
    InsertLeaf(proxy);
    return true;
}

Rect DynamicTree2D::FatBox(int proxy) const
{
    const Node& n = nodes[static_cast<size_t>(proxy)];
    return Rect::MinMax(n.x0, n.y0, n.x1, n.y1);
}

// Tests the enlarged box, so true does not yet mean that the ray meets the original box.
bool DynamicTree2D::RayTouches(const Node& n, const Vec2& o, const Vec2& d, float maxDistance)
{
    float tMin, tMax;
    return ClipRayToBox(o, d, maxDistance, Rect::MinMax(n.x0, n.y0, n.x1, n.y1), tMin, tMax);
}

void DynamicTree2D::InsertLeaf(int leaf)
{
    if (root < 0) {
        root = leaf;
        nodes[static_cast<size_t>(leaf)].parent = -1;
        return;
    }
    // Descend towards the sibling whose union with the leaf adds the least perimeter.
    const Node lb = nodes[static_cast<size_t>(leaf)];
    int index = root;
    while (!nodes[static_cast<size_t>(index)].IsLeaf()) {
        const Node& n = nodes[static_cast<size_t>(index)];
        const float area = Perimeter(n.x0, n.y0, n.x1, n.y1);
        const float combined = Perimeter(std::min(n.x0, lb.x0), std::min(n.y0, lb.y0), std::max(n.x1, lb.x1), std::max(n.y1, lb.y1));
        // The price of stopping here and pairing the leaf with this whole subtree. With perimeter
        // 40 growing to a combined 44, it is 88.
        const float cost = 2 * combined;
        // The growth this node suffers if the leaf goes further down, doubled like the cost: 2 *
        // (44 - 40) = 8. Both children carry it.
        const float inherit = 2 * (combined - area);
        auto childCost = [&](int c) {
            const Node& k = nodes[static_cast<size_t>(c)];
            const float u = Perimeter(std::min(k.x0, lb.x0), std::min(k.y0, lb.y0), std::max(k.x1, lb.x1), std::max(k.y1, lb.y1));
            // A leaf child would need a new parent of perimeter u, so all of u counts; an inner
            // child already has its box and adds only the growth.
            return k.IsLeaf() ? u + inherit : (u - Perimeter(k.x0, k.y0, k.x1, k.y1)) + inherit;
        };
        const float cost1 = childCost(n.child1), cost2 = childCost(n.child2);
        if (cost < cost1 && cost < cost2)
            break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }
    const int sibling = index;
    const int oldParent = nodes[static_cast<size_t>(sibling)].parent;
    // References to nodes are taken after this call, and lb is a copy, because allocating can move
    // the vector.
    const int newParent = Allocate();
    {
        Node& p = nodes[static_cast<size_t>(newParent)];
        const Node& s = nodes[static_cast<size_t>(sibling)];
        p.parent = oldParent;
        p.x0 = std::min(s.x0, lb.x0);
        p.y0 = std::min(s.y0, lb.y0);
        p.x1 = std::max(s.x1, lb.x1);
        p.y1 = std::max(s.y1, lb.y1);
        p.height = s.height + 1;
        p.child1 = sibling;
        p.child2 = leaf;
    }
    if (oldParent >= 0) {
        Node& op = nodes[static_cast<size_t>(oldParent)];
        (op.child1 == sibling ? op.child1 : op.child2) = newParent;
    } else {
        root = newParent;
    }
    nodes[static_cast<size_t>(sibling)].parent = newParent;
    nodes[static_cast<size_t>(leaf)].parent = newParent;
    // Starts at the new parent so that every ancestor grows to cover the leaf.
    Refit(newParent);
}

// Takes the leaf out and puts its sibling in the place of their parent, which is freed. The leaf's
// own slot is kept: Move inserts it again, while Remove frees it.
void DynamicTree2D::RemoveLeaf(int leaf)
{
    if (leaf == root) {
        root = -1;
        return;
    }
    const int parent = nodes[static_cast<size_t>(leaf)].parent;
    const int grand = nodes[static_cast<size_t>(parent)].parent;
    const Node& p = nodes[static_cast<size_t>(parent)];
    const int sibling = p.child1 == leaf ? p.child2 : p.child1;
    if (grand >= 0) {
        Node& g = nodes[static_cast<size_t>(grand)];
        (g.child1 == parent ? g.child1 : g.child2) = sibling;
        nodes[static_cast<size_t>(sibling)].parent = grand;
        // The sibling index was read earlier because freeing resets the node that p refers to.
        Free(parent);
        Refit(grand);
    } else {
        // The sibling's subtree is unchanged and has no ancestors left, so nothing needs
        // refitting.
        root = sibling;
        nodes[static_cast<size_t>(sibling)].parent = -1;
        Free(parent);
    }
    nodes[static_cast<size_t>(leaf)].parent = -1;
}

// Must start at an inner node, as both children are read. Going upwards means each node is
// computed from children that are already correct.
void DynamicTree2D::Refit(int from)
{
    for (int index = from; index >= 0;) {
        // Runs before the box and height are computed, since a swap changes which children they
        // come from.
        index = Balance(index);
        Node& n = nodes[static_cast<size_t>(index)];
        const Node& a = nodes[static_cast<size_t>(n.child1)];
        const Node& b = nodes[static_cast<size_t>(n.child2)];
        n.height = 1 + std::max(a.height, b.height);
        n.x0 = std::min(a.x0, b.x0);
        n.y0 = std::min(a.y0, b.y0);
        n.x1 = std::max(a.x1, b.x1);
        n.y1 = std::max(a.y1, b.y1);
        index = n.parent;
    }
}

int DynamicTree2D::Balance(int iA)
{
    // Swapping a child with a grandchild on the other side keeps the node's own box; it pays when the changed
    // child's box gets smaller. Rotating for height alone could bury a huge box (a room-sized trigger) deep in
    // the tree, so that every query walked the branches under it.
    Node& A = nodes[static_cast<size_t>(iA)];
    if (A.IsLeaf())
        return iA;
    auto box = [&](int i) -> const Node& { return nodes[static_cast<size_t>(i)]; };
    auto unionPerimeter = [&](int i, int j) {
        const Node& a = box(i);
        const Node& b = box(j);
        return Perimeter(std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1));
    };
    auto perimeter = [&](int i) {
        const Node& n = box(i);
        return Perimeter(n.x0, n.y0, n.x1, n.y1);
    };
    // Candidates: (the child that changes, its child that moves up, the other child that moves down).
    float best = 0;
    // A negative parent means that no swap shrinks a box, and the tree stays as it is.
    int bestParent = -1, bestUp = -1, bestDown = -1;
    auto consider = [&](int changed, int other) {
        const Node& c = box(changed);
        if (c.IsLeaf())
            return;
        const float now = perimeter(changed);
        const int kids[2] = {c.child1, c.child2};
        for (int k = 0; k < 2; ++k) {
            const int up = kids[k], stays = kids[1 - k];
            // Negative when the box shrinks: if the changed child measures 40 and its new pair
            // would measure 30, this is -10. Only values below the best so far count, so a swap
            // that gains nothing is not made.
            const float gain = unionPerimeter(other, stays) - now;
            if (gain < best) {
                best = gain;
                bestParent = changed;
                bestUp = up;
                bestDown = other;
            }
        }
    };
    // Both directions are tried, but at most the single best swap is made per call.
    consider(A.child1, A.child2);
    consider(A.child2, A.child1);
    if (bestParent < 0)
        return iA;
    // bestUp takes bestDown's place under A; bestDown takes bestUp's place under bestParent.
    Node& P = nodes[static_cast<size_t>(bestParent)];
    Node& a = nodes[static_cast<size_t>(iA)];
    (a.child1 == bestDown ? a.child1 : a.child2) = bestUp;
    (P.child1 == bestUp ? P.child1 : P.child2) = bestDown;
    nodes[static_cast<size_t>(bestUp)].parent = iA;
    nodes[static_cast<size_t>(bestDown)].parent = bestParent;
    // Refit continues upwards from iA and does not visit this child, so its box and height are
    // brought up to date here.
    const Node& p1 = box(P.child1);
    const Node& p2 = box(P.child2);
    P.x0 = std::min(p1.x0, p2.x0);
    P.y0 = std::min(p1.y0, p2.y0);
    P.x1 = std::max(p1.x1, p2.x1);
    P.y1 = std::max(p1.y1, p2.y1);
    P.height = 1 + std::max(p1.height, p2.height);
    return iA;
}

} // namespace Engine
