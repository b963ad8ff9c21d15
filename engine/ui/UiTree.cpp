/*
 * Walks the object tree under each enabled root canvas and lists its graphics with rectangle,
 * group state and sort keys. Visit handles an object before its children, which puts parents
 * beneath them. The final stable sort orders by render mode and sorting order and otherwise keeps
 * that walk order.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine::UI {

namespace {

int ModeRank(RenderMode m)
{
    switch (m) {
    case RenderMode::WorldSpace: return 0;
    case RenderMode::ScreenSpaceCamera: return 1;
    case RenderMode::ScreenSpaceOverlay: return 2;
    }
    // A value outside the enum ranks as overlay.
    return 2;
}

// Passed by value, so what an object changes reaches its descendants but not its siblings.
struct VisitState {
    Canvas* root = nullptr;
    int sortingOrder = 0;
    /// Placement of the nearest rect transform above (the screen when none).
    RectTransform::Placement parent;
    CanvasGroup::State group;
};

// Placements and group states are carried down the walk, so each element is placed once, and each
// object's components are looked at once.
void Visit(Object& o, VisitState state, std::vector<UiGraphicEntry>& out)
{
    // An inactive object hides its whole subtree, since the walk stops here.
    if (!o.ActiveSelf())
        return;
    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
    CanvasGroup::State own;
    bool ignoreAbove = false;
    // Entries from this index on belong to this object. They are added half filled, because the
    // rect transform or a canvas may come later in the component list, and are completed or
    // dropped below.
    size_t firstGraphic = out.size();
    for (const auto& up : o.Components()) {
        Component* c = up.get();
        if (c->IsDestroyed())
            continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (g->IsEnabled()) {
                UiGraphicEntry e;
                e.graphic = g;
                out.push_back(e);
            }
        } else if (auto* r = dynamic_cast<RectTransform*>(c)) {
            if (!rt)
                rt = r;
        } else if (auto* grp = dynamic_cast<CanvasGroup*>(c)) {
            // Several groups on one object combine: alphas 0.5 and 0.5 give 0.25, and a parent
            // group at 0.5 then makes it 0.125.
            if (grp->IsEnabled()) {
                own.alpha *= std::clamp(grp->alpha, 0.0f, 1.0f);
                own.interactable = own.interactable && grp->interactable;
                own.blocksRaycasts = own.blocksRaycasts && grp->blocksRaycasts;
                ignoreAbove = ignoreAbove || grp->ignoreParentGroups;
            }
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (!canvas)
                canvas = cv;
        }
    }
    // A nested canvas. If disabled, it removes this object's graphics and skips its children; if
    // it overrides sorting, its order holds for the subtree below.
    if (canvas && canvas != state.root) {
        if (!canvas->IsEnabled()) {
            out.resize(firstGraphic);
            return;
        }
        if (canvas->overrideSorting)
            state.sortingOrder = canvas->sortingOrder;
    }
    // One enabled group with ignoreParentGroups cuts off everything inherited, including alpha.
    if (!ignoreAbove) {
        own.alpha *= state.group.alpha;
        own.interactable = own.interactable && state.group.interactable;
        own.blocksRaycasts = own.blocksRaycasts && state.group.blocksRaycasts;
    }
    state.group = own;

    // An object without a rect transform hands the screen placement to its children, not its
    // parent's.
    RectTransform::Placement placed = RectTransform::ScreenPlacement();
    if (rt) {
        // The root canvas's own object is placed by the canvas; the others are placed within the
        // parent's rectangle.
        placed = &o == &state.root->GetObject() ? rt->PlaceAsRoot(*state.root) : rt->PlaceIn(state.parent);
        // Mapping to the screen can swap the corners, so the smaller and larger coordinates are
        // picked again.
        Vec2 a = placed.ToScreen(placed.rect.Min());
        Vec2 b = placed.ToScreen(placed.rect.Max());
        Rect screenRect = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        for (size_t i = firstGraphic; i < out.size(); ++i) {
            UiGraphicEntry& e = out[i];
            e.rootCanvas = state.root;
            e.modeRank = ModeRank(state.root->renderMode);
            e.sortingOrder = state.sortingOrder;
            e.screenRect = screenRect;
            e.group = state.group;
        }
    } else {
        out.resize(firstGraphic); // a graphic needs a rectangle
    }
    state.parent = placed;
    std::vector<Object*> children = o.Children();
    for (Object* child : children)
        Visit(*child, state, out);
}

} // namespace

std::vector<UiGraphicEntry> CollectUiGraphics(World& world)
{
    std::vector<UiGraphicEntry> out;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        // Nested canvases are reached from their root, so starting here as well would list their
        // graphics twice.
        if (!c->IsEnabled() || !c->IsRootCanvas())
            continue;
        VisitState state;
        state.root = c;
        state.sortingOrder = c->sortingOrder;
        state.parent = RectTransform::ScreenPlacement();
        Visit(c->GetObject(), state, out);
    }
    // Render mode outranks sorting order: a world canvas at 50 still comes before an overlay
    // canvas at 0. The sort must be stable, or equal graphics would lose their parent-first order.
    std::stable_sort(out.begin(), out.end(), [](const UiGraphicEntry& a, const UiGraphicEntry& b) {
        if (a.modeRank != b.modeRank)
            return a.modeRank < b.modeRank;
        return a.sortingOrder < b.sortingOrder;
    });
    return out;
}

} // namespace Engine::UI
