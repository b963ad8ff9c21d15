#pragma once
// A bounding-volume tree over boxes that move: each box is stored enlarged by a margin, so a box that moves a
// little stays where it is and one that leaves its enlarged box is taken out and put back (balanced, in
// logarithmic time). Box and ray queries visit only the branches they touch, so their cost follows what lies
// near the query, not how many boxes there are.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

class DynamicTree2D {
public:
    /// Adds a box (finite sides); returns its proxy id (small and reused after Remove, for tables kept beside).
    int Insert(const Rect& box);
    void Remove(int proxy);
    /// Moves a proxy to a new box; returns whether the tree changed (false while the box stays inside the
    /// proxy's enlarged box).
    bool Move(int proxy, const Rect& box);
    /// The enlarged box the tree keeps for a proxy (it holds the box last given).
    Rect FatBox(int proxy) const;
    /// Number of proxies.
    int Count() const { return count; }
    /// Height of the tree (0 when empty); stays logarithmic in Count().
    int Height() const { return root < 0 ? 0 : nodes[static_cast<size_t>(root)].height + 1; }

    /// Calls f(proxy) for every proxy whose enlarged box touches r (closed intervals), in no fixed order.
    template <class F>
    void Query(const Rect& r, F&& f) const
    {
        const float x0 = r.x, y0 = r.y, x1 = r.XMax(), y1 = r.YMax();
        Walk([&](const Node& n) { return !(n.x0 > x1 || n.x1 < x0 || n.y0 > y1 || n.y1 < y0); }, f);
    }

    /// Calls f(proxy) for every proxy whose enlarged box the ray o + t·d, 0 ≤ t ≤ maxDistance, touches (d need
    /// not be unit; maxDistance may be infinite).
    template <class F>
    void RayQuery(const Vec2& o, const Vec2& d, float maxDistance, F&& f) const
    {
        Walk([&](const Node& n) { return RayTouches(n, o, d, maxDistance); }, f);
    }

private:
    struct Node {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int parent = -1; ///< next free node while on the free list
        int child1 = -1, child2 = -1;
        int height = -1; ///< 0 for leaves, -1 while free
        bool IsLeaf() const { return child1 < 0; }
    };
    static bool RayTouches(const Node& n, const Vec2& o, const Vec2& d, float maxDistance);
    /// Visits the branches whose boxes `touches` accepts, calling f with each accepted leaf.
    template <class Touches, class F>
    void Walk(Touches&& touches, F& f) const
    {
        if (root < 0)
            return;
        // Depth-first with a stack that grows only for a tall tree; most walks stay in the local array.
        int local[64];
        int* top = local;
        size_t size = 0, capacity = 64;
        auto push = [&](int id) {
            if (size == capacity) {
                if (top == local)
                    stack.assign(local, local + size);
                capacity *= 2;
                stack.resize(capacity);
                top = stack.data();
            }
            top[size++] = id;
        };
        push(root);
        while (size > 0) {
            const int id = top[--size];
            const Node& n = nodes[static_cast<size_t>(id)];
            if (!touches(n))
                continue;
            if (n.IsLeaf()) {
                f(id);
            } else {
                push(n.child1);
                push(n.child2);
            }
        }
    }
    static void SetLeafBox(Node& n, const Rect& box);
    int Allocate();
    void Free(int id);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int a);
    void Refit(int from);

    std::vector<Node> nodes;
    int root = -1;
    int freeList = -1;
    int count = 0;
    mutable std::vector<int> stack;
};

} // namespace Engine
