#pragma once
// The 2D physics world of a World: the collider registry, queries, the body solver and contact events.
//
// Order among overlapping colliders is fixed: nearest the camera first (smallest world z), then the most
// recently created. Single-result queries return the first in that order; ray hits are ordered by distance,
// ties by the same rule. Queries include triggers; disabled colliders and inactive objects are left out.
// Queries and trigger detection search a tree of the colliders' bounds that is brought up to date before each
// search, for the colliders whose transforms (or shapes) changed since the last one. A trigger pass looks again
// only at pairs with a collider that changed since the pass before; the other pairs keep what it found.
//
// Each fixed step: bodies integrate (gravity, forces, velocity), dynamic bodies are pushed out of the
// non-trigger colliders they touch (simple impulses, no torque from contacts), then trigger and collision
// enter/stay/exit events go to the enabled components of both objects. Trigger events fire for every
// overlapping pair in which at least one collider is a trigger, with or without bodies; colliders of the same
// object or body never pair. A collider that is disabled ends its contacts with an exit at the next step; one
// that is destroyed ends them at once (the other side hears the exit while the collider still exists).
#include "engine/core/World.h"
#include "engine/physics/BroadPhase2D.h"
#include "engine/physics/DynamicTree2D.h"
#include "engine/physics/PhysicsTypes2D.h"

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;

/// Counters of queries issued, for tests and benchmarks.
struct PhysicsQueryCounters {
    uint64_t overlapPoint = 0;
    uint64_t overlapCircle = 0;
    uint64_t raycast = 0;
};

class PhysicsWorld2D : public WorldSystem {
public:
    /// The world's physics, installing it (and registering the physics types) when absent.
    static PhysicsWorld2D& Of(World& world);
    /// The current world's physics, or null.
    static PhysicsWorld2D* Current();

    /// World units per second².
    Vec2 gravity{0, -9.81f};
    /// Contact passes per step.
    int iterations = 4;
    /// Queries, contacts and trigger detection search an index of the colliders' bounds; false tests every
    /// collider and every pair (the reference behaviour, for tests and benchmarks).
    bool useBroadPhase = true;
    PhysicsQueryCounters counters;

    int Order() const override { return -50; }
    void PhysicsStep(World& world, float dt) override;

    // ---- Queries (mask: layer bits; depth range on world z) ----
    Collider2D* OverlapPoint(const Vec2& point, int mask = LayerMask::AllLayers);
    std::vector<Collider2D*> OverlapPointAll(const Vec2& point, int mask = LayerMask::AllLayers);
    Collider2D* OverlapCircle(const Vec2& center, float radius, int mask = LayerMask::AllLayers);
    std::vector<Collider2D*> OverlapCircleAll(const Vec2& center, float radius, int mask = LayerMask::AllLayers);
    /// Writes up to results.size() colliders into results (no allocation); returns how many.
    int OverlapCircleNonAlloc(const Vec2& center, float radius, std::vector<Collider2D*>& results, int mask = LayerMask::AllLayers);
    /// Nearest hit within distance (infinite by default); a zero direction is a point query at the origin.
    RaycastHit2D Raycast(const Vec2& origin, const Vec2& direction, float distance = std::numeric_limits<float>::infinity(),
                         int mask = LayerMask::AllLayers);
    std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction,
                                         float distance = std::numeric_limits<float>::infinity(), int mask = LayerMask::AllLayers);

    // ---- Pair and layer filters (contacts only; queries ignore them) ----
    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    /// Usable colliders in the fixed overlap order.
    std::vector<Collider2D*> ActiveColliders() const;

    /// Colliders whose index entry was rebuilt so far (moved, reshaped or new ones), for tests and benchmarks.
    uint64_t IndexUpdates() const { return indexUpdates; }
    /// Notes that some collider's shape changed (Collider2D::MarkShapeDirty calls it).
    static void NoteShapeEdit() { ++shapeEditCount; }

    // ---- Registry (used by the components) ----
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);

private:
    struct PairKey {
        uint64_t a, b;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Contact {
        /// Raw pointers: a destroyed collider ends its contacts at once (ColliderDestroyed), and one destroyed
        /// during a step keeps its storage until the end of the frame, so IsDestroyed() can still be read.
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool trigger = false;
        Vec2 point, normal; ///< normal from b towards a
        Vec2 relativeVelocity; ///< velocity of b relative to a
    };
    /// Contacts by pair: a step adds a few hundred, then reads them in pair order.
    struct ContactList {
        std::vector<std::pair<PairKey, Contact>> items;
        /// The record of a pair, to fill in; a pair added again replaces its earlier record once sealed.
        Contact& Add(const PairKey& key)
        {
            items.emplace_back(key, Contact{});
            return items.back().second;
        }
        /// Sorts by pair, keeping the last record of each.
        void Seal();
    };
    /// A pair the last trigger pass looked at (a trigger among them, bounds touching, not of one object or
    /// body) and whether their shapes overlapped.
    struct TestedPair {
        PairKey key;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool overlapping = false;
    };
    static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
    bool Filtered(const Collider2D* a, const Collider2D* b) const;
    void Integrate(float dt);
    void SolveContacts(float dt, ContactList& touching);
    /// structure: the world's structure version, which covers the bodies colliders belong to.
    void FindTriggers(ContactList& touching, uint64_t structure);
    void DeliverEvents(ContactList& current);
    void Sort(std::vector<Collider2D*>& list) const;
    /// Brings the index up to date with every collider's bounds.
    void SyncIndex();
    void Unindex(Collider2D* c);
    /// The colliders whose bounds may touch box, in registration order (every collider without the index).
    const std::vector<Collider2D*>& Candidates(const Rect& box);
    /// Calls `hit` for every usable collider in the mask that holds the point / touches the circle, unsorted.
    template <class F>
    void EachPointHit(const Vec2& p, int mask, F&& hit);
    template <class F>
    void EachCircleHit(const Vec2& center, float radius, int mask, F&& hit);
    /// The colliders whose bounds the ray may touch (d unit), in registration order.
    const std::vector<Collider2D*>& RayCandidates(const Vec2& origin, const Vec2& d, float distance);
    void SortCandidates();
    /// Calls f(collider) for each collider whose bounds may touch box, in no fixed order (index in sync).
    template <class F>
    void ForEachNear(const Rect& box, F&& f);

    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::set<PairKey> ignoredPairs;
    uint32_t layerIgnore[32] = {};
    ContactList previous; ///< sealed
    ContactList building; ///< this step's, reusing the storage of the one before
    BroadPhase2D broadPhase;
    DynamicTree2D tree;
    std::vector<Collider2D*> byProxy;            ///< tree proxy → collider
    std::vector<Collider2D*> unboundedColliders; ///< bounds with a non-finite side, tested directly
    std::vector<Collider2D*> candidates;
    uint64_t registrations = 0;
    uint64_t indexUpdates = 0;
    uint64_t triggerPassMark = 0; ///< indexUpdates at the end of the last trigger pass
    std::vector<TestedPair> tested; ///< the last trigger pass's pairs, sorted by key
    std::vector<TestedPair> testing;
    bool testedValid = false;      ///< tested holds every pair of the last pass (it searched the index)
    uint64_t testedStructure = 0;  ///< the world's structure version at the last pass
    bool indexStale = true;
    uint64_t syncedEpoch = 0, syncedShapeEdits = 0;
    static inline uint64_t shapeEditCount = 0;
    friend class Collider2D;
    void ColliderDestroyed(Collider2D* collider);
};

/// The current world's 2D physics (see PhysicsWorld2D). Without a current world or physics, queries find nothing.
class Physics2D {
public:
    static Collider2D* OverlapPoint(const Vec2& point, int mask = LayerMask::AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(const Vec2& point, int mask = LayerMask::AllLayers);
    static Collider2D* OverlapCircle(const Vec2& center, float radius, int mask = LayerMask::AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(const Vec2& center, float radius, int mask = LayerMask::AllLayers);
    static int OverlapCircleNonAlloc(const Vec2& center, float radius, std::vector<Collider2D*>& results, int mask = LayerMask::AllLayers);
    static RaycastHit2D Raycast(const Vec2& origin, const Vec2& direction, float distance = std::numeric_limits<float>::infinity(),
                                int mask = LayerMask::AllLayers);
    static std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction,
                                                float distance = std::numeric_limits<float>::infinity(), int mask = LayerMask::AllLayers);
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static Vec2 Gravity();
    /// Applies to the current world's physics (installing it when absent).
    static void SetGravity(const Vec2& g);
};

/// Registers the physics component types with the type registry (idempotent).
void RegisterPhysicsTypes();

} // namespace Engine
