/*
 * Runs the 2D physics of a world and answers point, circle and ray queries. A step integrates
 * bodies, pushes solid colliders apart, collects trigger overlaps, then compares its pairs with
 * those of the last step to send enter, stay and exit callbacks. Queries and the trigger pass
 * share a bounds index, which SyncIndex must refresh before a search; the solver builds its own
 * grid, because colliders move while it works. Pairs are keyed by collider serials, so it doesn't
 * matter which side is named first. The Physics2D functions near the end forward to the current
 * world's system.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/physics/BroadPhase2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeColliders2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Penetration up to kSlop is left in place, so resting colliders stay in contact instead of
// alternating between touching and apart. kCorrection is the share of the remaining depth that one
// push removes.
constexpr float kSlop = 0.005f;
constexpr float kCorrection = 0.8f;

// The comparisons are closed: boxes spanning 0..1 and 1..2 touch at 1. A circle query of radius 0,
// whose box has no area, can therefore still match.
bool BoundsTouch(const Rect& a, const Rect& b)
{
    return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
}

bool RayHitsBounds(const Vec2& o, const Vec2& d, float maxDistance, const Rect& r)
{
    float tMin, tMax;
    return ClipRayToBox(o, d, maxDistance, r, tMin, tMax);
}

// A body that fails this test is not moved by its velocity, and the solver treats a collider
// attached to it as an immovable surface.
bool IsSolidBody(const Rigidbody2D* b) { return b && b->simulated && b->IsActiveAndEnabled(); }

/// Contacts of collider a (on a dynamic body) against b; normals point from a into b.
std::vector<Manifold> ComputeContacts(const Collider2D& a, const Collider2D& b)
{
    std::vector<Manifold> out;
    const Shape2D& sa = a.WorldShape();
    const Shape2D& sb = b.WorldShape();
    // Edge chains have no interior to push out, so they take part only as b.
    if (sa.kind == ShapeKind::None || sb.kind == ShapeKind::None || sa.kind == ShapeKind::Edges)
        return out;
    if (!BoundsTouch(sa.Bounds(), sb.Bounds()))
        return out;
    Manifold m;
    // Convex pieces of b: a single convex outline, else each edge as a segment.
    auto forPiecesOfB = [&](auto&& fn) {
        // A lone convex outline is tested whole and yields at most one manifold. Holes, several
        // paths, concave outlines and chains go through as two-point segments, so one pair of
        // colliders can yield several manifolds.
        if (sb.kind == ShapeKind::Polygon && sb.paths.size() == 1 && IsConvex(sb.paths[0])) {
            fn(sb.paths[0]);
            return;
        }
        // The same vector is refilled for each edge, so fn must not keep a reference to its piece.
        std::vector<Vec2> seg(2);
        for (int e = 0; e < sb.edges.EdgeCount(); ++e) {
            seg[0] = sb.edges.EdgeStart(e);
            seg[1] = sb.edges.EdgeEnd(e);
            fn(seg);
        }
    };
    if (sa.kind == ShapeKind::Circle) {
        if (sb.kind == ShapeKind::Circle) {
            if (CollideCircles(sa.center, sa.radius, sb.center, sb.radius, m))
                out.push_back(m);
            return out;
        }
        forPiecesOfB([&](const std::vector<Vec2>& piece) {
            if (CollideCircleConvex(sa.center, sa.radius, piece, m))
                out.push_back(m);
        });
        return out;
    }
    if (sa.paths.empty())
        return out;
    const std::vector<Vec2>& polyA = sa.paths[0];
    if (sb.kind == ShapeKind::Circle) {
        if (CollideCircleConvex(sb.center, sb.radius, polyA, m)) {
            m.normal = -m.normal; // the circle test gives circle → polygon
            out.push_back(m);
        }
        return out;
    }
    forPiecesOfB([&](const std::vector<Vec2>& piece) {
        if (CollideConvex(polyA, piece, m))
            out.push_back(m);
    });
    return out;
}

// Passes call the listening components on the collider's own object and, when the attached body
// sits on a different object, on that one too. A script beside the Rigidbody2D thus hears the
// contacts of colliders placed on other objects.
template <class F>
void SendToObjects(Collider2D* self, F&& call)
{
    if (!self || self->GetObject().IsDestroyed())
        return;
    Object* targets[2] = {&self->GetObject(), nullptr};
    if (Rigidbody2D* body = self->AttachedRigidbody())
        if (&body->GetObject() != targets[0])
            targets[1] = &body->GetObject();
    // The components are taken first, so a callback that adds or destroys components neither invalidates the
    // walk nor reaches a destroyed one (a destroyed component's storage lasts until the end of the frame, so
    // the pointers stay readable). Every pair of every step comes here: a few components fit on the stack, and
    // only those whose types declare a contact callback are taken.
    constexpr size_t kOnStack = 16;
    Component* onStack[kOnStack];
    std::vector<Component*> many;
    for (Object* o : targets) {
        if (!o)
            continue;
        const auto& list = o->Components();
        Component** comps = onStack;
        if (list.size() > kOnStack) {
            many.resize(list.size());
            comps = many.data();
        }
        size_t n = 0;
        for (const auto& c : list)
            if (c->Declares(CallsContacts))
                comps[n++] = c.get();
        // Both conditions are read just before the call, because an earlier callback in this loop
        // may have destroyed or disabled a component collected above.
        for (size_t i = 0; i < n; ++i)
            if (!comps[i]->IsDestroyed() && comps[i]->IsEnabled())
                call(*comps[i]);
    }
}

} // namespace

// Returns the world's physics system, installing one on first use. Current, by contrast, returns
// null when there is none.
PhysicsWorld2D& PhysicsWorld2D::Of(World& world)
{
    if (auto* p = world.GetSystem<PhysicsWorld2D>())
        return *p;
    RegisterPhysicsTypes();
    return *world.AddSystem(std::make_unique<PhysicsWorld2D>());
}

PhysicsWorld2D* PhysicsWorld2D::Current()
{
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld2D>() : nullptr;
}

// ---- Registry ----

void PhysicsWorld2D::Register(Collider2D* c)
{
    if (std::find(colliders.begin(), colliders.end(), c) != colliders.end())
        return;
    colliders.push_back(c);
    // Registration numbers grow while colliders is appended to, and removals keep its order.
    // Sorting by this number therefore reproduces the order of the full list, which SortCandidates
    // relies on.
    c->registration = ++registrations;
    indexStale = true;
}

void PhysicsWorld2D::Unregister(Collider2D* c)
{
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    // The next trigger pass dereferences the pointers in tested, so pairs naming c must go now.
    // Remove and erase keep the rest in key order, which the merge in FindTriggers needs.
    tested.erase(std::remove_if(tested.begin(), tested.end(), [c](const TestedPair& t) { return t.a == c || t.b == c; }), tested.end());
    Unindex(c);
}

// A collider is in the tree or in the unbounded list, not in both. Clearing its proxy and flag
// makes the next SyncIndex treat it as new; a proxy left behind would refer to a removed tree
// entry.
void PhysicsWorld2D::Unindex(Collider2D* c)
{
    if (c->proxy >= 0) {
        byProxy[static_cast<size_t>(c->proxy)] = nullptr;
        tree.Remove(c->proxy);
        c->proxy = -1;
    }
    if (c->unboundedEntry) {
        unboundedColliders.erase(std::remove(unboundedColliders.begin(), unboundedColliders.end(), c), unboundedColliders.end());
        c->unboundedEntry = false;
    }
}

// ---- Index ----

namespace {
// The far edges are tested as well, since a finite corner with a huge or infinite size can still
// give an infinite XMax or YMax.
bool FiniteBox(const Rect& r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.XMax()) && std::isfinite(r.YMax()); }
} // namespace

// Brings the tree and the unbounded list in line with the registered colliders. Unusable colliders
// are indexed too, so callers must filter by IsUsable afterwards.
void PhysicsWorld2D::SyncIndex()
{
    // Nothing moved and no shape changed since the last search: the index holds.
    if (!indexStale && syncedEpoch == Transform::Epoch() && syncedShapeEdits == shapeEditCount)
        return;
    for (Collider2D* c : colliders) {
        const uint64_t version = c->GetObject().transform.ChainVersion();
        const bool indexed = c->proxy >= 0 || c->unboundedEntry;
        // The check above says that something changed; this one finds which colliders did. An
        // unchanged one keeps its entry and its old indexedAt, which lets the trigger pass reuse
        // its earlier results.
        if (indexed && version == c->indexedVersion && c->shapeEdits == c->indexedEdits && c->offset == c->indexedOffset)
            continue;
        const Rect box = c->Bounds();
        c->indexedVersion = version;
        c->indexedEdits = c->shapeEdits;
        c->indexedOffset = c->offset;
        c->indexedBounds = box;
        // The counter rises with each refreshed collider, including refreshes caused by a query
        // between steps. FindTriggers compares this stamp with the mark it left, so such a change
        // is not lost.
        c->indexedAt = ++indexUpdates;
        // A box with an infinite or NaN side has no usable place in the tree. The collider goes to
        // a separate list that searches add in full, and returns to the tree once its box is
        // finite.
        if (!FiniteBox(box)) {
            if (c->proxy >= 0)
                Unindex(c);
            if (!c->unboundedEntry) {
                unboundedColliders.push_back(c);
                c->unboundedEntry = true;
            }
            continue;
        }
        if (c->unboundedEntry)
            Unindex(c);
        if (c->proxy >= 0) {
            tree.Move(c->proxy, box);
            continue;
        }
        c->proxy = tree.Insert(box);
        // Proxy numbers are used directly as positions in byProxy, so the table grows to hold the
        // new one.
        if (byProxy.size() <= static_cast<size_t>(c->proxy))
            byProxy.resize(static_cast<size_t>(c->proxy) + 1, nullptr);
        byProxy[static_cast<size_t>(c->proxy)] = c;
    }
    indexStale = false;
    syncedEpoch = Transform::Epoch();
    syncedShapeEdits = shapeEditCount;
}

// Puts tree results in registration order, so a search visits colliders in the same order as a
// scan of the full list and results do not depend on the tree's layout.
void PhysicsWorld2D::SortCandidates()
{
    std::sort(candidates.begin(), candidates.end(), [](const Collider2D* x, const Collider2D* y) { return x->registration < y->registration; });
}

// Calls f for colliders whose boxes may meet the given one, in no set order. The index must be in
// sync first, and f must not change it or the collider lists. A non-finite box falls back to a
// visit of the whole list.
template <class F>
void PhysicsWorld2D::ForEachNear(const Rect& box, F&& f)
{
    if (!FiniteBox(box)) {
        for (Collider2D* c : colliders)
            f(c);
        return;
    }
    tree.Query(box, [&](int proxy) { f(byProxy[static_cast<size_t>(proxy)]); });
    for (Collider2D* c : unboundedColliders)
        f(c);
}

// Returns a superset of the hits, so callers still test layer, usability and shape. The reference
// is to the full list or to the shared candidates buffer, which the next search overwrites; finish
// with it before starting another query.
const std::vector<Collider2D*>& PhysicsWorld2D::Candidates(const Rect& box)
{
    if (!useBroadPhase || !FiniteBox(box))
        return colliders;
    SyncIndex();
    candidates.clear();
    ForEachNear(box, [&](Collider2D* c) { candidates.push_back(c); });
    SortCandidates();
    return candidates;
}

const std::vector<Collider2D*>& PhysicsWorld2D::RayCandidates(const Vec2& origin, const Vec2& d, float distance)
{
    // The origin and direction must be finite for the tree, but an infinite distance is let
    // through. The result follows the same buffer rule as Candidates.
    if (!useBroadPhase || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(d.x) || !std::isfinite(d.y))
        return colliders;
    SyncIndex();
    candidates.clear();
    tree.RayQuery(origin, d, distance, [&](int proxy) { candidates.push_back(byProxy[static_cast<size_t>(proxy)]); });
    candidates.insert(candidates.end(), unboundedColliders.begin(), unboundedColliders.end());
    SortCandidates();
    return candidates;
}

void PhysicsWorld2D::Register(Rigidbody2D* b)
{
    if (std::find(bodies.begin(), bodies.end(), b) == bodies.end())
        bodies.push_back(b);
}

void PhysicsWorld2D::Unregister(Rigidbody2D* b) { bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end()); }

// Orders the two serials so that both argument orders give one key: serials 9 and 4 become {4, 9}
// either way.
PhysicsWorld2D::PairKey PhysicsWorld2D::KeyOf(const Collider2D* a, const Collider2D* b)
{
    uint64_t x = a->Serial(), y = b->Serial();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

void PhysicsWorld2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore)
{
    if (!a || !b || a == b)
        return;
    if (ignore)
        ignoredPairs.insert(KeyOf(a, b));
    else
        ignoredPairs.erase(KeyOf(a, b));
}

bool PhysicsWorld2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const
{
    return a && b && ignoredPairs.count(KeyOf(a, b)) > 0;
}

void PhysicsWorld2D::IgnoreLayerCollision(int la, int lb, bool ignore)
{
    if (la < 0 || la >= 32 || lb < 0 || lb >= 32)
        return;
    if (ignore) {
        // The table is kept symmetric: ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in
        // row 5. GetIgnoreLayerCollision can therefore read a single row.
        layerIgnore[la] |= 1u << lb;
        layerIgnore[lb] |= 1u << la;
    } else {
        layerIgnore[la] &= ~(1u << lb);
        layerIgnore[lb] &= ~(1u << la);
    }
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int la, int lb) const
{
    return la >= 0 && la < 32 && lb >= 0 && lb < 32 && ((layerIgnore[la] >> lb) & 1u);
}

bool PhysicsWorld2D::Filtered(const Collider2D* a, const Collider2D* b) const
{
    return GetIgnoreCollision(a, b) || GetIgnoreLayerCollision(a->Layer(), b->Layer());
}

// ---- Queries ----

void PhysicsWorld2D::Sort(std::vector<Collider2D*>& list) const
{
    // Depth is read once per collider and kept beside it for the comparisons. Lower depth comes
    // first, and equal depth puts the higher serial first. FirstHit and OverlapCircleNonAlloc
    // repeat this rule, so change them together or the single and list queries will disagree.
    std::vector<std::pair<float, Collider2D*>> keyed;
    keyed.reserve(list.size());
    for (auto* c : list)
        keyed.emplace_back(c->Depth(), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first)
            return x.first < y.first;
        return x.second->Serial() > y.second->Serial();
    });
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = keyed[i].second;
}

std::vector<Collider2D*> PhysicsWorld2D::ActiveColliders() const
{
    std::vector<Collider2D*> out;
    for (auto* c : colliders)
        if (c->IsUsable())
            out.push_back(c);
    Sort(out);
    return out;
}

// Calls hit for the usable colliders on the mask's layers that hold p, in registration order;
// callers sort or choose. hit runs while the candidate buffer is being walked, so it must not
// start another query.
template <class F>
void PhysicsWorld2D::EachPointHit(const Vec2& p, int mask, F&& hit)
{
    ++counters.overlapPoint;
    const LayerMask m(mask);
    for (auto* c : Candidates(Rect{p.x, p.y, 0, 0})) {
        if (!m.Contains(c->Layer()) || !c->IsUsable())
            continue;
        const Shape2D& s = c->WorldShape();
        // The candidates may be the full collider list, so the cheap box test comes before the
        // exact shape test.
        Rect b = s.Bounds();
        if (p.x < b.x || p.x > b.XMax() || p.y < b.y || p.y > b.YMax())
            continue;
        if (s.ContainsPoint(p))
            hit(c);
    }
}

template <class F>
void PhysicsWorld2D::EachCircleHit(const Vec2& center, float radius, int mask, F&& hit)
{
    ++counters.overlapCircle;
    const LayerMask m(mask);
    // A radius of -2 acts as 2; without this the query box would have a negative size.
    radius = std::fabs(radius);
    const Rect query{center.x - radius, center.y - radius, radius * 2, radius * 2};
    for (auto* c : Candidates(query)) {
        if (!m.Contains(c->Layer()) || !c->IsUsable())
            continue;
        const Shape2D& s = c->WorldShape();
        if (BoundsTouch(s.Bounds(), query) && s.OverlapsCircle(center, radius))
            hit(c);
    }
}

namespace {
/// Keeps the collider that the sorted query list would hold first (nearest depth, then the newest), without
/// building the list: single-answer queries are asked per step by characters and pathfinding.
struct FirstHit {
    Collider2D* best = nullptr;
    void operator()(Collider2D* c)
    {
        if (!best || c->Depth() < best->Depth() || (c->Depth() == best->Depth() && c->Serial() > best->Serial()))
            best = c;
    }
};
} // namespace

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(const Vec2& p, int mask)
{
    std::vector<Collider2D*> out;
    EachPointHit(p, mask, [&](Collider2D* c) { out.push_back(c); });
    Sort(out);
    return out;
}

Collider2D* PhysicsWorld2D::OverlapPoint(const Vec2& p, int mask)
{
    FirstHit first;
    // first is passed as an lvalue, so the forwarding reference binds to this object and best is
    // filled in here, not in a copy.
    EachPointHit(p, mask, first);
    return first.best;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(const Vec2& center, float radius, int mask)
{
    std::vector<Collider2D*> out;
    EachCircleHit(center, radius, mask, [&](Collider2D* c) { out.push_back(c); });
    Sort(out);
    return out;
}

Collider2D* PhysicsWorld2D::OverlapCircle(const Vec2& center, float radius, int mask)
{
    FirstHit first;
    EachCircleHit(center, radius, mask, first);
    return first.best;
}

// The size of results is its capacity and is not changed. Slots from the returned count onwards
// keep their old contents, so read no further than that.
int PhysicsWorld2D::OverlapCircleNonAlloc(const Vec2& center, float radius, std::vector<Collider2D*>& results, int mask)
{
    if (results.empty())
        return 0;
    // Keep the best ones in order without allocating: insertion into the fixed-size buffer.
    int count = 0;
    auto before = [](Collider2D* x, Collider2D* y) {
        float dx = x->Depth(), dy = y->Depth();
        return dx != dy ? dx < dy : x->Serial() > y->Serial();
    };
    EachCircleHit(center, radius, mask, [&](Collider2D* c) {
        // Walks back from the end to where c belongs. With two slots holding depths 0 and 2, a
        // collider of depth 1 gets pos = 1, replaces the second entry and leaves count at 2. One
        // that would land past the last slot is dropped.
        int pos = count;
        while (pos > 0 && before(c, results[static_cast<size_t>(pos - 1)]))
            --pos;
        if (pos >= static_cast<int>(results.size()))
            return;
        int last = std::min(count, static_cast<int>(results.size()) - 1);
        for (int i = last; i > pos; --i)
            results[static_cast<size_t>(i)] = results[static_cast<size_t>(i - 1)];
        results[static_cast<size_t>(pos)] = c;
        count = std::min(count + 1, static_cast<int>(results.size()));
    });
    return count;
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(const Vec2& origin, const Vec2& direction, float distance, int mask)
{
    ++counters.raycast;
    std::vector<RaycastHit2D> out;
    if (!(distance >= 0))
        distance = 0; // negative or NaN: only what is at the origin
    Vec2 d = direction.Normalized();
    const LayerMask m(mask);
    if (d.SqrMagnitude() == 0) {
        // A zero direction is a point query: every collider holding the origin, at distance 0.
        std::vector<Collider2D*> holding;
        for (auto* c : Candidates(Rect{origin.x, origin.y, 0, 0}))
            if (m.Contains(c->Layer()) && c->IsUsable() && c->WorldShape().ContainsPoint(origin))
                holding.push_back(c);
        Sort(holding);
        for (Collider2D* c : holding) {
            RaycastHit2D h;
            h.collider = c;
            h.point = origin;
            h.rigidbody = c->AttachedRigidbody();
            out.push_back(h);
        }
        return out;
    }
    std::vector<std::pair<float, RaycastHit2D>> found;
    for (auto* c : RayCandidates(origin, d, distance)) {
        if (!m.Contains(c->Layer()) || !c->IsUsable())
            continue;
        const Shape2D& s = c->WorldShape();
        if (!RayHitsBounds(origin, d, distance, s.Bounds()))
            continue;
        ShapeHit sh;
        if (!s.Raycast(origin, d, distance, sh))
            continue;
        RaycastHit2D h;
        h.collider = c;
        h.point = sh.point;
        h.normal = sh.normal;
        h.distance = sh.distance;
        // The share of the requested distance: a hit at 4 on a ray of length 10 gives 0.4. An
        // infinite or zero distance has no meaningful share and gives 0.
        h.fraction = std::isfinite(distance) && distance > 0 ? sh.distance / distance : 0.0f;
        h.rigidbody = c->AttachedRigidbody();
        found.emplace_back(c->Depth(), h);
    }
    // Nearest first; ties go to the lower depth, then to the higher serial. Raycast returns the
    // front entry, so this rule decides which of several colliders at one distance it reports.
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        if (x.second.distance != y.second.distance)
            return x.second.distance < y.second.distance;
        if (x.first != y.first)
            return x.first < y.first;
        return x.second.collider->Serial() > y.second.collider->Serial();
    });
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

RaycastHit2D PhysicsWorld2D::Raycast(const Vec2& origin, const Vec2& direction, float distance, int mask)
{
    auto all = RaycastAll(origin, direction, distance, mask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

// ---- Simulation ----

void PhysicsWorld2D::Integrate(float dt)
{
    // The loop walks a copy, so a change to bodies while positions are being written cannot
    // invalidate it.
    for (Rigidbody2D* b : std::vector<Rigidbody2D*>(bodies)) {
        // Static and unsimulated bodies are not integrated, though an enabled one still jumps to a
        // requested position. Their gathered forces are discarded, so they do not all act at once
        // when the body is simulated again.
        if (!IsSolidBody(b) || b->bodyType == RigidbodyType2D::Static) {
            if (b && b->requestedPosition && b->IsActiveAndEnabled())
                b->SetPosition(*b->requestedPosition);
            if (b) {
                b->requestedPosition.reset();
                b->requestedRotation.reset();
                b->pendingForce = {};
                b->pendingTorque = 0;
            }
            continue;
        }
        const Vec2 start = b->GetPosition();
        Vec2 pos = start;
        if (b->IsDynamic()) {
            // Velocity is updated before position, so the move below already uses the new value.
            // With gravity of -9.81, scale 1, no other force and dt = 0.02, a body at rest gains
            // -0.1962 and drops 0.003924 in its first step.
            b->velocity += (gravity * b->gravityScale + b->pendingForce * b->InverseMass()) * dt;
            // Dividing by 1 + drag * dt slows the body without ever reversing it, however large
            // the drag: drag 1 with dt 0.25 keeps 0.8 of the velocity.
            if (b->drag > 0)
                b->velocity *= 1.0f / (1.0f + b->drag * dt);
            if (!b->freezeRotation) {
                // Torque is scaled by inverse mass; no separate moment of inertia enters.
                b->angularVelocity += b->pendingTorque * b->InverseMass() * dt;
                if (b->angularDrag > 0)
                    b->angularVelocity *= 1.0f / (1.0f + b->angularDrag * dt);
            } else {
                b->angularVelocity = 0;
            }
        }
        // A requested position replaces this step's move by velocity but leaves the velocity
        // itself alone. It is cleared below, so it serves one step.
        if (b->requestedPosition)
            pos = *b->requestedPosition;
        else
            pos += b->velocity * dt;
        if (!(pos == start)) // a resting body is not rewritten, so parented bodies do not drift
            b->SetPosition(pos);
        // A requested rotation applies even with freezeRotation set; the flag stops only the
        // turning by angularVelocity.
        if (b->requestedRotation)
            b->SetRotation(*b->requestedRotation);
        else if (b->angularVelocity != 0 && !b->freezeRotation)
            b->SetRotation(b->GetRotation() + b->angularVelocity * dt);
        b->requestedPosition.reset();
        b->requestedRotation.reset();
        b->pendingForce = {};
        b->pendingTorque = 0;
    }
}

void PhysicsWorld2D::SolveContacts(float dt, ContactList& touching)
{
    std::vector<Collider2D*> solid;
    std::vector<Collider2D*> moving;
    std::vector<int> movingSolids; ///< positions in solid of the colliders that move during the solve
    for (auto* c : colliders) {
        // Triggers are left to FindTriggers; here they would be pushed apart like solid colliders.
        if (!c->IsUsable() || c->isTrigger)
            continue;
        solid.push_back(c);
        Rigidbody2D* b = c->AttachedRigidbody();
        if (IsSolidBody(b) && b->IsDynamic()) {
            moving.push_back(c);
            movingSolids.push_back(static_cast<int>(solid.size()) - 1);
        }
    }
    if (moving.empty())
        return;
    // Colliders without a dynamic body keep their bounds through the solve: a grid over them finds the few a
    // moving collider can touch. Moving ones are always candidates. Candidates come in the order of solid, so
    // contacts resolve exactly as a loop over every solid collider would.
    std::vector<int> fixedIds; ///< grid id → position in solid
    std::vector<Rect> fixedBoxes;
    if (useBroadPhase) {
        size_t m = 0;
        // movingSolids was filled in ascending order, so the single cursor m is enough to leave
        // the moving colliders out of the grid.
        for (size_t i = 0; i < solid.size(); ++i) {
            if (m < movingSolids.size() && movingSolids[m] == static_cast<int>(i)) {
                ++m;
                continue;
            }
            fixedIds.push_back(static_cast<int>(i));
            fixedBoxes.push_back(solid[i]->Bounds());
        }
        broadPhase.Build(fixedBoxes);
    }
    std::vector<int> candidates;
    // Fills candidates with the positions in solid that come after the given one, in ascending
    // order. It reads a's bounds at the time of the call, so it must run again once a has been
    // pushed.
    auto gather = [&](Collider2D* a, int after) {
        candidates.clear();
        if (!useBroadPhase) {
            for (int i = after + 1; i < static_cast<int>(solid.size()); ++i)
                candidates.push_back(i);
            return;
        }
        broadPhase.Query(a->Bounds(), [&](int id) {
            if (fixedIds[static_cast<size_t>(id)] > after)
                candidates.push_back(fixedIds[static_cast<size_t>(id)]);
        });
        for (int i : movingSolids)
            if (i > after)
                candidates.push_back(i);
        std::sort(candidates.begin(), candidates.end());
    };
    // Pushing a out of one collider can drive it into another, so the passes repeat. At least one
    // runs even if iterations is 0 or negative.
    for (int iter = 0; iter < std::max(1, iterations); ++iter) {
        for (Collider2D* a : moving) {
            Rigidbody2D* ba = a->AttachedRigidbody();
            gather(a, -1);
            for (size_t k = 0; k < candidates.size(); ++k) {
                const int index = candidates[k];
                Collider2D* b = solid[static_cast<size_t>(index)];
                if (a == b || &a->GetObject() == &b->GetObject())
                    continue;
                Rigidbody2D* bb = b->AttachedRigidbody();
                // Colliders on one body move together, so pushing them apart would make the body
                // shove itself.
                if (bb == ba || Filtered(a, b))
                    continue;
                // Without a solid body, b counts as having infinite mass and no velocity.
                if (bb && !IsSolidBody(bb))
                    bb = nullptr;
                auto manifolds = ComputeContacts(*a, *b);
                if (manifolds.empty())
                    continue;
                const float invA = ba->InverseMass();
                const float invB = bb ? bb->InverseMass() : 0.0f;
                const float total = invA + invB;
                // total divides both the push and the impulses below. If neither side can be
                // moved, there is nothing to solve.
                if (total <= 0)
                    continue;
                // Friction is the geometric mean, so 0.4 and 0.9 give 0.6, and a frictionless side
                // makes the pair frictionless. For bounciness the livelier side wins.
                const float mu = std::sqrt(std::max(0.0f, a->friction) * std::max(0.0f, b->friction));
                const float e = std::max(a->bounciness, b->bounciness);
                // The same pair can be added again in a later pass, or from the other side when
                // both move. Seal later keeps the last record. Where there are several manifolds,
                // the record ends with the values of the last one.
                Contact& rec = touching.Add(KeyOf(a, b));
                rec.a = a;
                rec.b = b;
                rec.trigger = false;
                for (const Manifold& m : manifolds) {
                    // Push apart, by inverse mass.
                    float corr = std::max(m.penetration - kSlop, 0.0f) * kCorrection / total;
                    // A depth of 0.105 leaves 0.1 after the slop, of which 0.08 is corrected. With
                    // inverse masses 1 and 0, a moves the full 0.08; with 1 and 1, corr is 0.04
                    // and each side moves 0.04.
                    if (corr > 0) {
                        ba->SetPosition(ba->GetPosition() - m.normal * (corr * invA));
                        if (invB > 0)
                            bb->SetPosition(bb->GetPosition() + m.normal * (corr * invB));
                    }
                    Vec2 vb = bb ? bb->velocity : Vec2{};
                    Vec2 rv = vb - ba->velocity;
                    // The normal points from a into b and rv is b's velocity relative to a, so a
                    // negative vn means that they are closing.
                    float vn = Dot(rv, m.normal);
                    rec.point = m.point;
                    // Stored reversed, pointing from b towards a; DeliverEvents flips it when it
                    // reports to b.
                    rec.normal = -m.normal;
                    rec.relativeVelocity = rv;
                    if (vn >= 0)
                        continue; // already separating
                    // Stops the closing motion and adds the bounce. With a falling at 5 onto a
                    // fixed floor, inverse mass 1 and e = 0.5, vn is -5 and j is 7.5, so a leaves
                    // upwards at 2.5.
                    float j = -(1.0f + e) * vn / total;
                    Vec2 impulse = m.normal * j;
                    ba->velocity -= impulse * invA;
                    if (invB > 0)
                        bb->velocity += impulse * invB;
                    // Coulomb friction along the surface.
                    vb = bb ? bb->velocity : Vec2{};
                    rv = vb - ba->velocity;
                    Vec2 t = rv - m.normal * Dot(rv, m.normal);
                    float tl = t.Magnitude();
                    // Below this sliding speed there is no reliable direction, and dividing by tl
                    // would magnify rounding noise.
                    if (tl > 1e-6f) {
                        t = t / tl;
                        float jt = -Dot(rv, t) / total;
                        float maxF = j * mu;
                        // The impulse that would stop the sliding is capped by the normal impulse
                        // times mu. With j = 5 and mu = 0.6 friction gives at most 3, and a faster
                        // slide goes on at reduced speed.
                        jt = std::clamp(jt, -maxF, maxF);
                        ba->velocity -= t * (jt * invA);
                        if (invB > 0)
                            bb->velocity += t * (jt * invB);
                    }
                }
                // The push moved a: look again for what it touches now, among the colliders after b.
                gather(a, index);
                // The loop's ++k wraps this to 0, the start of the new list. Since that list holds
                // only positions after b, a meets each collider at most once in a pass and the
                // loop ends.
                k = static_cast<size_t>(-1);
            }
        }
    }
    (void)dt;
}

// Adds the overlapping trigger pairs to touching. It runs after the solver, so it sees the
// positions that the step ends with. Both branches apply the same filter and exact shape test; the
// indexed one also carries over results for colliders that did not change.
void PhysicsWorld2D::FindTriggers(ContactList& touching, uint64_t structure)
{
    auto live = [](const Collider2D* c) { return c->IsUsable() && c->WorldShape().kind != ShapeKind::None; };
    // The pair filter: a trigger among them, bounds touching, not of one object or one body.
    auto mayPair = [](const Collider2D* a, const Collider2D* b, const Rect& boxA, const Rect& boxB) {
        if (!a->isTrigger && !b->isTrigger)
            return false;
        if (&a->GetObject() == &b->GetObject())
            return false;
        if (!BoundsTouch(boxA, boxB))
            return false;
        // Two colliders without any body may still pair; only a shared, existing body rules them
        // out.
        Rigidbody2D* body = a->AttachedRigidbody();
        return !(body && body == b->AttachedRigidbody());
    };
    if (!useBroadPhase) {
        // This branch does not maintain tested, so its contents go stale. Clearing the flag makes
        // the next indexed pass search from scratch.
        testedValid = false;
        std::vector<Collider2D*> all;
        for (auto* c : colliders)
            if (live(c))
                all.push_back(c);
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider2D* a = all[i];
                Collider2D* b = all[j];
                if (!mayPair(a, b, a->Bounds(), b->Bounds()) || !a->WorldShape().Overlaps(b->WorldShape()))
                    continue;
                Contact& rec = touching.Add(KeyOf(a, b));
                rec.a = a;
                rec.b = b;
                rec.trigger = true;
            }
        return;
    }
    // A collider is settled when its bounds, shape, usability and trigger flag are what the last pass saw and
    // no body came or went (bodies change only with the world's structure). Two settled colliders pair exactly
    // as they did then, so only colliders that changed search the index; a pair of two changed ones is
    // searched from its earlier registered member. Nothing here calls out, so the lists hold still.
    SyncIndex();
    const bool carry = testedValid && testedStructure == structure;
    const uint64_t mark = triggerPassMark;
    for (Collider2D* c : colliders) {
        c->pairable = live(c);
        // If the last pass ended with indexUpdates at 40, a collider refreshed since then has a
        // stamp of 41 or more and is not settled. Usability and the trigger flag are compared
        // separately because they do not alter the index.
        c->settled = carry && c->indexedAt <= mark && c->pairable == c->pairedPairable && c->isTrigger == c->pairedAsTrigger;
    }
    testing.clear();
    // Pairs that met by bounds but did not overlap are carried too, which saves repeating their
    // exact test. Filtering keeps the key order of tested, so the carried part is already sorted.
    for (const TestedPair& t : tested)
        if (t.a->settled && t.b->settled)
            testing.push_back(t);
    const size_t carried = testing.size();
    for (Collider2D* u : colliders) {
        if (!u->pairable || u->settled)
            continue;
        ForEachNear(u->indexedBounds, [&](Collider2D* other) {
            // A settled collider starts no search, so its pair with u must be taken here. Two
            // changed colliders both search, and the later registered one skips the pair;
            // otherwise it would be recorded twice.
            if (other == u || !other->pairable || (!other->settled && other->registration < u->registration))
                return;
            // Pairs are recorded with the earlier registered collider first, whichever search finds them.
            Collider2D* a = other->registration < u->registration ? other : u;
            Collider2D* b = a == u ? other : u;
            if (!mayPair(a, b, a->indexedBounds, b->indexedBounds))
                return;
            testing.push_back({KeyOf(a, b), a, b, a->WorldShape().Overlaps(b->WorldShape())});
        });
    }
    auto byKey = [](const TestedPair& x, const TestedPair& y) { return x.key < y.key; };
    // Only the newly found pairs need sorting; the merge then orders the whole list. The next pass
    // depends on that order when it carries pairs over.
    std::sort(testing.begin() + static_cast<std::ptrdiff_t>(carried), testing.end(), byKey);
    std::inplace_merge(testing.begin(), testing.begin() + static_cast<std::ptrdiff_t>(carried), testing.end(), byKey);
    for (const TestedPair& t : testing)
        if (t.overlapping) {
            Contact& rec = touching.Add(t.key);
            rec.a = t.a;
            rec.b = t.b;
            rec.trigger = true;
        }
    std::swap(tested, testing);
    // Colliders that could not pair are saved as well, so one that becomes usable without moving
    // is still noticed as changed in the next pass.
    for (Collider2D* c : colliders) {
        c->pairedPairable = c->pairable;
        c->pairedAsTrigger = c->isTrigger;
    }
    testedValid = true;
    testedStructure = structure;
    // Stamps handed out from here on exceed the mark, which is how the next pass recognises
    // refreshed colliders.
    triggerPassMark = indexUpdates;
}

void PhysicsWorld2D::ContactList::Seal()
{
    // Trigger passes add their pairs in order: a list already in strict pair order is sealed as it is.
    if (std::adjacent_find(items.begin(), items.end(), [](const auto& x, const auto& y) { return !(x.first < y.first); }) == items.end())
        return;
    std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // Of a pair added more than once, the last record holds.
    size_t out = 0;
    // An entry is skipped when its successor has the same key. Records added as B1, A, B2 are
    // sorted to A, B1, B2 and reduced to A, B2. The sort must be stable, or B1 could end up last
    // and survive.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i + 1 < items.size() && !(items[i].first < items[i + 1].first))
            continue;
        // Skips moving an element onto itself, which could leave it empty.
        if (out != i)
            items[out] = std::move(items[i]);
        ++out;
    }
    items.resize(out);
}

// Turns the difference between the last step's pairs and the current ones into callbacks. The
// event list is complete before the first callback runs, and pairs that vanished send their exits
// ahead of this step's enters and stays.
void PhysicsWorld2D::DeliverEvents(ContactList& current)
{
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Contact contact;
    };
    current.Seal();
    std::vector<Event> events;
    events.reserve(previous.items.size() + current.items.size());
    // Both lists are sorted by pair: walk them side by side.
    auto& was = previous.items;
    auto& now = current.items;
    for (size_t i = 0, j = 0; i < was.size(); ++i) {
        while (j < now.size() && now[j].first < was[i].first)
            ++j;
        if (j == now.size() || was[i].first < now[j].first)
            events.push_back({Phase::Exit, was[i].second});
    }
    for (size_t j = 0, i = 0; j < now.size(); ++j) {
        while (i < was.size() && was[i].first < now[j].first)
            ++i;
        // The cursor i stops at the first old pair not less than this one, so a match needs just
        // the reverse comparison. Without a match the pair is new.
        const Contact* before = i < was.size() && !(now[j].first < was[i].first) ? &was[i].second : nullptr;
        const Contact& c = now[j].second;
        // A pair that turned from trigger to solid contact (or back) ends one kind and starts the other.
        if (before && before->trigger != c.trigger) {
            events.push_back({Phase::Exit, *before});
            events.push_back({Phase::Enter, c});
        } else {
            events.push_back({before ? Phase::Stay : Phase::Enter, c});
        }
    }
    // The events hold copies; callbacks may end contacts in previous. The old list's storage serves the next step.
    std::swap(previous, current);
    current.items.clear();

    auto collisionFor = [](Collider2D* self, Collider2D* other, const Contact& c, bool selfIsA) {
        Collision2D col;
        // Described from the receiver's side: collider is the other party and otherCollider is the
        // receiver. The record is stored for side a, so side b gets the velocity and normal
        // negated, and both see a normal pointing towards themselves.
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other ? other->AttachedRigidbody() : nullptr;
        col.otherRigidbody = self->AttachedRigidbody();
        col.relativeVelocity = selfIsA ? c.relativeVelocity : -c.relativeVelocity;
        ContactPoint2D p;
        p.point = c.point;
        p.normal = selfIsA ? c.normal : -c.normal;
        col.contacts.push_back(p);
        return col;
    };
    for (Event& ev : events) {
        Collider2D* a = ev.contact.a->IsDestroyed() ? nullptr : ev.contact.a;
        Collider2D* b = ev.contact.b->IsDestroyed() ? nullptr : ev.contact.b;
        if (!a || !b)
            continue; // a destroyed side already sent its exits
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? a : b;
            Collider2D* other = side == 0 ? b : a;
            if (!self->HasContactListeners())
                continue; // nothing there to hear it, so nothing a callback could change
            if (ev.contact.trigger) {
                SendToObjects(self, [&](Component& comp) {
                    if (ev.phase == Phase::Enter)
                        comp.OnTriggerEnter2D(*other);
                    else if (ev.phase == Phase::Stay)
                        comp.OnTriggerStay2D(*other);
                    else
                        comp.OnTriggerExit2D(*other);
                });
            } else {
                Collision2D col = collisionFor(self, other, ev.contact, side == 0);
                SendToObjects(self, [&](Component& comp) {
                    if (ev.phase == Phase::Enter)
                        comp.OnCollisionEnter2D(col);
                    else if (ev.phase == Phase::Stay)
                        comp.OnCollisionStay2D(col);
                    else
                        comp.OnCollisionExit2D(col);
                });
            }
            // A callback may have destroyed either side.
            if (ev.contact.a->IsDestroyed() || ev.contact.b->IsDestroyed())
                break;
        }
    }
}

// Ends the contacts of a collider that is going away. The surviving side gets its exit at once,
// because later events that name a destroyed collider are skipped.
void PhysicsWorld2D::ColliderDestroyed(Collider2D* gone)
{
    const uint64_t s = gone->Serial();
    std::vector<Contact> ended;
    auto& items = previous.items;
    // The partition must be stable: DeliverEvents walks previous in key order, and a shuffled list
    // would produce false enters and exits.
    auto kept = std::stable_partition(items.begin(), items.end(), [&](const auto& item) { return item.first.a != s && item.first.b != s; });
    // The ended contacts are copied out and erased before any callback runs, since a callback may
    // destroy another collider and come back here to change previous.
    for (auto it = kept; it != items.end(); ++it)
        ended.push_back(it->second);
    items.erase(kept, items.end());
    // Erasing yields the next iterator, so the loop advances by that or by std::next, not by both.
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();)
        it = (it->a == s || it->b == s) ? ignoredPairs.erase(it) : std::next(it);
    for (Contact& c : ended) {
        Collider2D* other = c.a == gone ? c.b : c.a;
        if (!other || other == gone || other->IsDestroyed())
            continue;
        if (c.trigger) {
            SendToObjects(other, [&](Component& comp) { comp.OnTriggerExit2D(*gone); });
        } else {
            // This exit carries no contact points, and col.rigidbody is left unset.
            Collision2D col;
            col.collider = gone;
            col.otherCollider = other;
            col.otherRigidbody = other->AttachedRigidbody();
            SendToObjects(other, [&](Component& comp) { comp.OnCollisionExit2D(col); });
        }
    }
}

// The order matters: bodies move first, the solver corrects where they landed, triggers are tested
// at the corrected positions, and callbacks run once the lists are complete. A dt of zero or less
// changes nothing and sends no events.
void PhysicsWorld2D::PhysicsStep(World& world, float dt)
{
    if (dt <= 0)
        return;
    building.items.clear();
    Integrate(dt);
    SolveContacts(dt, building);
    FindTriggers(building, world.StructureVersion());
    DeliverEvents(building);
}

// ---- Facade ----

namespace {
// A world without a physics system has no colliders, so the facade never installs one (which could happen
// while the world iterates its systems).
PhysicsWorld2D* CurrentPhysics() { return PhysicsWorld2D::Current(); }
} // namespace

// Without a current world or physics system this returns null; the other queries below likewise
// report no hits.
Collider2D* Physics2D::OverlapPoint(const Vec2& p, int mask)
{
    auto* w = CurrentPhysics();
    return w ? w->OverlapPoint(p, mask) : nullptr;
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vec2& p, int mask)
{
    auto* w = CurrentPhysics();
    return w ? w->OverlapPointAll(p, mask) : std::vector<Collider2D*>{};
}
Collider2D* Physics2D::OverlapCircle(const Vec2& c, float r, int mask)
{
    auto* w = CurrentPhysics();
    return w ? w->OverlapCircle(c, r, mask) : nullptr;
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vec2& c, float r, int mask)
{
    auto* w = CurrentPhysics();
    return w ? w->OverlapCircleAll(c, r, mask) : std::vector<Collider2D*>{};
}
int Physics2D::OverlapCircleNonAlloc(const Vec2& c, float r, std::vector<Collider2D*>& results, int mask)
{
    auto* w = CurrentPhysics();
    return w ? w->OverlapCircleNonAlloc(c, r, results, mask) : 0;
}
RaycastHit2D Physics2D::Raycast(const Vec2& o, const Vec2& d, float distance, int mask)
{
    auto* w = CurrentPhysics();
    return w ? w->Raycast(o, d, distance, mask) : RaycastHit2D{};
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vec2& o, const Vec2& d, float distance, int mask)
{
    auto* w = CurrentPhysics();
    return w ? w->RaycastAll(o, d, distance, mask) : std::vector<RaycastHit2D>{};
}
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore)
{
    if (auto* w = CurrentPhysics())
        w->IgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b)
{
    auto* w = CurrentPhysics();
    return w && w->GetIgnoreCollision(a, b);
}
void Physics2D::IgnoreLayerCollision(int la, int lb, bool ignore)
{
    if (auto* w = CurrentPhysics())
        w->IgnoreLayerCollision(la, lb, ignore);
}
Vec2 Physics2D::Gravity()
{
    auto* w = CurrentPhysics();
    // Fallback for when no system exists to hold a value.
    return w ? w->gravity : Vec2{0, -9.81f};
}
// Goes through Of, so a world without a physics system gets one here and the value is kept. With
// no current world the call does nothing.
void Physics2D::SetGravity(const Vec2& g)
{
    if (World* w = World::Current())
        PhysicsWorld2D::Of(*w).gravity = g;
}

// Registers the component types with the type registry. It runs during static initialisation
// through the constant below and again from Of; the flag makes repeat calls return at once.
void RegisterPhysicsTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    r.Register<BoxCollider2D>();
    r.Register<CircleCollider2D>();
    r.Register<EdgeCollider2D>();
    r.Register<PolygonCollider2D>();
    r.Register<CapsuleCollider2D>();
    r.Register<Rigidbody2D>();
    r.Register<BoxCollider>();
}

namespace {
// Scenes name physics components before any code touches the physics world.
const bool physicsTypesRegistered = (RegisterPhysicsTypes(), true);
} // namespace

} // namespace Engine
