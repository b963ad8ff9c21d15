#pragma once
// Routes touches and the mouse to the retained UI. Once per frame, at the start of the update phase (before
// any Update, from the same input state the game reads), each pointer is hit-tested against the canvases'
// graphics, topmost first, and the enter/exit/down/up/click/drag events go to the handlers found from the
// hit object upwards (PointerEvents.h). A click needs the press and the release on the same handler.
// The event system also keeps the selected object and answers whether a pointer is over the UI, so world
// input can ignore taps the UI took.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace Engine {
class World;
}

namespace Engine::UI {

class Graphic;

/// One graphic under a screen point.
struct RaycastResult {
    Object* object = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
};

class EventSystem : public Component {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.EventSystem"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    /// Pixels a pressed pointer travels before a drag begins.
    float dragThreshold = 10;
    /// Real seconds between clicks that count as one multi-click.
    float multiClickTime = 0.3f;

    void VisitFields(FieldVisitor& v) override;

    /// The first active and enabled event system of the current world, or null.
    static EventSystem* Current();
    /// Runs the current world's event system, if any (called by the UI system at the start of the update phase).
    static void Dispatch(World& world);
    /// False when there is no event system.
    static bool IsPointerOverAnyUI();

    Object* GetSelectedObject() const { return selected.Get(); }
    /// Deselects the old object and selects the new one (null clears), telling their select handlers.
    void SetSelectedObject(Object* object);

    /// Some pointer of this frame (a touch, or the mouse while on the screen) is over a pointer target.
    bool IsPointerOverUI() const;
    /// The given pointer (finger id, or -1 for the mouse) is over a pointer target this frame.
    bool IsPointerOverUI(int pointerId) const;
    /// Every pointer target under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vec2& screenPoint) const;
    bool IsPointOverUI(const Vec2& screenPoint) const { return !RaycastAll(screenPoint).empty(); }

    /// Sends this frame's pointer events (once per input frame; further calls in the same frame do nothing).
    void Process();
    /// State of a pointer seen this frame, or null.
    const PointerEventData* GetPointer(int pointerId) const;

    void OnDisable() override;

private:
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<Object>> entered;
        Ref<Object> press;
        Ref<Object> drag;
        Ref<Object> lastClick;
        bool down = false;
        bool overUI = false;
        int seenFrame = 0;
    };
    void ProcessPointer(PointerState& ps, const Vec2& position, bool pressedNow, bool releasedNow, bool cancelled, bool leaves);
    void UpdateHover(PointerState& ps, Object* hit);
    Object* TopHit(const Vec2& screenPoint) const;
    void RefreshOverUI() const;

    std::map<int, PointerState> pointers;
    Ref<Object> selected;
    int processedFrame = -1;
    mutable int overUIFrame = -1;
    mutable bool overUIAny = false;
    mutable std::map<int, bool> overUIById;
};

} // namespace Engine::UI
