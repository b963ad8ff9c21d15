/*
 * Turns the frame's touches and mouse state into UI events. Process runs once per input frame and
 * hands the pointers to ProcessPointer, which hit-tests through RaycastAll, updates hover, then
 * handles press, drag and release. Press target, drag target and entered objects are kept per
 * pointer id between frames, so a release finds the object that took the press. Handlers can
 * destroy or disable objects, so targets are held as Ref and read again after calls. The over-UI
 * queries share a per-frame cache, filled from processed pointers or, before processing, by
 * testing directly.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

#include <algorithm>

namespace Engine::UI {

namespace {

constexpr int kMousePointer = -1;

/// Active and enabled components of the object implementing T (collected first: handlers may change things).
template <class T>
std::vector<Ref<Component>> HandlersOn(Object* o)
{
    std::vector<Ref<Component>> out;
    if (!o || o->IsDestroyed() || !o->ActiveInHierarchy())
        return out;
    for (const auto& c : o->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get()))
            out.emplace_back(c.get());
    return out;
}

/// The first object from `start` upwards with a handler of kind T.
template <class T>
Object* FindHandlerObject(Object* start)
{
    for (Object* o = start; o; o = o->Parent())
        if (!HandlersOn<T>(o).empty())
            return o;
    return nullptr;
}

template <class T, class F>
void Execute(Object* o, F&& f)
{
    // Each handler is checked again just before its call, since an earlier one may have destroyed
    // or disabled it.
    for (auto& r : HandlersOn<T>(o))
        if (Component* c = r.Get())
            if (c->IsActiveAndEnabled())
                f(*dynamic_cast<T*>(c));
}

/// Sends to the first object upwards that handles T; returns it.
template <class T, class F>
Object* ExecuteHierarchy(Object* start, F&& f)
{
    // Only the nearest object with a T handler is called; ancestors beyond it hear nothing.
    Object* target = FindHandlerObject<T>(start);
    if (target)
        Execute<T>(target, f);
    return target;
}

double RealNow(const Component& c) { return c.GetWorld().time.realtimeSinceStartup; }

} // namespace

void EventSystem::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("dragThreshold", dragThreshold);
    v.Field("multiClickTime", multiClickTime);
}

EventSystem* EventSystem::Current()
{
    World* w = World::Current();
    if (!w)
        return nullptr;
    for (EventSystem* es : w->FindObjectsOfType<EventSystem>())
        if (es->IsActiveAndEnabled())
            return es;
    return nullptr;
}

void EventSystem::Dispatch(World& world)
{
    for (EventSystem* es : world.FindObjectsOfType<EventSystem>())
        if (es->IsActiveAndEnabled()) {
            es->Process();
            return;
        }
}

bool EventSystem::IsPointerOverAnyUI()
{
    EventSystem* es = Current();
    return es && es->IsPointerOverUI();
}

void EventSystem::SetSelectedObject(Object* object)
{
    Object* old = selected.Get();
    if (old == object)
        return;
    // Stored before any handler runs, so a handler that asks sees the new selection, and selecting
    // the same object again returns early.
    selected = Ref<Object>(object);
    if (old)
        Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have selected something else; only announce what is still selected.
    if (object && selected.Get() == object)
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vec2& screenPoint) const
{
    std::vector<RaycastResult> out;
    auto entries = CollectUiGraphics(GetWorld());
    // Controls smaller than a fingertip answer within their grown hit box too, after every real hit and
    // nearest centre first, so a neighbour's grown box never takes a tap from the control under the finger.
    std::vector<std::pair<float, RaycastResult>> grown;
    const bool growTargets = Screen::MinTapTargetPixels() > 0;
    // Walked backwards because the entries come in drawing order, which puts the topmost graphic
    // first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->group.blocksRaycasts)
            continue;
        if (g->HitTest(it->screenRect, screenPoint)) {
            out.push_back({&g->GetObject(), g, it->sortingOrder});
            continue;
        }
        // A collapsed control (a closed drawer's slot) shows nothing to aim at and does not grow.
        const bool shown = it->screenRect.width > 0 && it->screenRect.height > 0;
        if (growTargets && shown && g->GetObject().GetComponent<Selectable>() && Screen::TapTarget(it->screenRect).Contains(screenPoint)) {
            const Vec2 c = it->screenRect.Center();
            // Squared distance is enough for sorting: a centre 3 pixels across and 4 up gives 25.
            const float d = (c.x - screenPoint.x) * (c.x - screenPoint.x) + (c.y - screenPoint.y) * (c.y - screenPoint.y);
            grown.push_back({d, {&g->GetObject(), g, it->sortingOrder}});
        }
    }
    // A stable sort leaves equally distant controls in topmost-first order.
    std::stable_sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, hit] : grown)
        out.push_back(hit);
    return out;
}

Object* EventSystem::TopHit(const Vec2& screenPoint) const
{
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::RefreshOverUI() const
{
    InputSystem* input = GetWorld().GetSystem<InputSystem>();
    int frame = input ? input->FrameIndex() : 0;
    // One answer is kept per input frame; Process sets overUIFrame to -1 so an answer from before
    // it is worked out again.
    if (overUIFrame == frame)
        return;
    overUIFrame = frame;
    overUIAny = false;
    overUIById.clear();
    if (processedFrame == frame) {
        for (const auto& [id, ps] : pointers)
            if (ps.seenFrame == frame) {
                overUIById[id] = ps.overUI;
                overUIAny = overUIAny || ps.overUI;
            }
        return;
    }
    // Asked before this frame's dispatch (e.g. from a physics step): test the current pointers directly.
    if (!input)
        return;
    for (const Touch& t : input->Touches()) {
        bool over = TopHit(t.position) != nullptr;
        overUIById[t.fingerId] = over;
        overUIAny = overUIAny || over;
    }
    if (input->MouseOnScreen() && !input->touchFromMouse) {
        bool over = TopHit(input->MousePosition()) != nullptr;
        overUIById[kMousePointer] = over;
        overUIAny = overUIAny || over;
    }
}

bool EventSystem::IsPointerOverUI() const
{
    RefreshOverUI();
    return overUIAny;
}

bool EventSystem::IsPointerOverUI(int pointerId) const
{
    RefreshOverUI();
    auto it = overUIById.find(pointerId);
    return it != overUIById.end() && it->second;
}

// The result points into the map, so it lasts until the entry is erased by a later Process or
// cleared by OnDisable.
const PointerEventData* EventSystem::GetPointer(int pointerId) const
{
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second.data;
}

// Compares the hit object's ancestor chain with the objects entered earlier. Moving from button A
// to button B inside panel P sends exit to A and enter to B, while P hears nothing. A null hit
// gives an empty chain, so everything entered is left.
void EventSystem::UpdateHover(PointerState& ps, Object* hit)
{
    std::vector<Object*> chain;
    for (Object* o = hit; o; o = o->Parent())
        chain.push_back(o);
    auto inChain = [&](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };

    std::vector<Ref<Object>> stillEntered;
    std::vector<Ref<Object>> leaving;
    for (auto& r : ps.entered) {
        Object* o = r.Get();
        if (!o)
            continue;
        if (inChain(o))
            stillEntered.push_back(r);
        else
            leaving.push_back(r);
    }
    // Set before the exit calls so their handlers can see where the pointer went.
    ps.data.pointerCurrent = hit;
    for (auto& r : leaving)
        if (Object* o = r.Get())
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(ps.data); });
    for (Object* o : chain) {
        bool already = false;
        for (auto& r : stillEntered)
            already = already || r.Get() == o;
        if (already)
            continue;
        Ref<Object> ref(o);
        stillEntered.push_back(ref);
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(ps.data); });
    }
    ps.entered = std::move(stillEntered);
}

// Runs one pointer through a frame in a fixed order: move, hover, press or drag, release, leave.
// pressedNow and releasedNow may both be true, and then a whole click happens in one call.
// cancelled suppresses only the click; up and end-drag are still sent. leaves clears the hover at
// the end.
void EventSystem::ProcessPointer(PointerState& ps, const Vec2& position, bool pressedNow, bool releasedNow, bool cancelled, bool leaves)
{
    PointerEventData& d = ps.data;
    d.delta = position - d.position;
    // A new press may have no meaningful earlier position, as with a finger that just landed, so
    // it starts with no movement.
    if (pressedNow)
        d.delta = {0, 0};
    d.position = position;
    d.button = 0;

    Object* hit = TopHit(position);
    ps.overUI = hit != nullptr;
    Ref<Object> hitRef(hit);
    UpdateHover(ps, hit);
    hit = hitRef.Get();

    if (pressedNow) {
        d.pressPosition = position;
        d.eligibleForClick = true;
        d.dragging = false;
        // Pressing anywhere but on the selected object (or its select handler) deselects it.
        Object* selectTarget = FindHandlerObject<ISelectHandler>(hit);
        if (selectTarget != selected.Get())
            SetSelectedObject(nullptr);
        hit = hitRef.Get();

        // The press belongs to the nearest down handler or, failing that, the nearest click
        // handler. A child with only a down handler therefore keeps its clickable parent from
        // being clicked, as the release compares the two.
        Object* pressTarget = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        hit = hitRef.Get();
        if (!pressTarget)
            pressTarget = FindHandlerObject<IPointerClickHandler>(hit);

        double t = RealNow(*this);
        // Counted from press to press on the same target: with 0.3 seconds allowed, presses at
        // 1.0, 1.2 and 1.6 count 1, 2 and 1.
        if (pressTarget && ps.lastClick.Get() == pressTarget && t - d.clickTime < multiClickTime)
            ++d.clickCount;
        else
            d.clickCount = 1;
        d.clickTime = t;
        ps.lastClick = Ref<Object>(pressTarget);
        ps.press = Ref<Object>(pressTarget);
        ps.drag = Ref<Object>(FindHandlerObject<IDragHandler>(hit));
        d.pointerPress = ps.press.Get();
        d.pointerDrag = ps.drag.Get();
        ps.down = true;
    } else if (ps.down && !releasedNow) {
        Object* dragTarget = ps.drag.Get();
        // With a threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly
        // 10 and begins the drag. Movement in that frame also sends OnDrag right after
        // OnBeginDrag.
        if (dragTarget && !d.dragging && Distance(position, d.pressPosition) >= dragThreshold) {
            d.pointerDrag = dragTarget;
            Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            // A drag taken by another object ends the press without a click.
            if (Object* p = ps.press.Get(); p && p != dragTarget) {
                Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                ps.press.Reset();
                d.pointerPress = nullptr;
            }
        }
        if (d.dragging && (d.delta.x != 0 || d.delta.y != 0))
            if (Object* dt = ps.drag.Get())
                Execute<IDragHandler>(dt, [&](IDragHandler& h) { h.OnDrag(d); });
    }

    if (releasedNow && ps.down) {
        Object* pressTarget = ps.press.Get();
        d.pointerPress = pressTarget;
        if (pressTarget)
            Execute<IPointerUpHandler>(pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // The up handler may have changed the tree, so hit and press target are read again before
        // the click is decided.
        hit = hitRef.Get();
        Object* clickTarget = FindHandlerObject<IPointerClickHandler>(hit);
        pressTarget = ps.press.Get();
        if (pressTarget && pressTarget == clickTarget && d.eligibleForClick && !cancelled)
            Execute<IPointerClickHandler>(pressTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        // End-drag comes after up and click, and while dragging is still true.
        if (d.dragging)
            if (Object* dt = ps.drag.Get())
                Execute<IEndDragHandler>(dt, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        // lastClick and clickTime survive this reset because the next press needs them to count
        // multi-clicks.
        ps.press.Reset();
        ps.drag.Reset();
        d.pointerPress = nullptr;
        d.pointerDrag = nullptr;
        d.dragging = false;
        d.eligibleForClick = false;
        ps.down = false;
    }

    if (leaves)
        UpdateHover(ps, nullptr);
}

void EventSystem::Process()
{
    InputSystem* input = GetWorld().GetSystem<InputSystem>();
    if (!input)
        return;
    int frame = input->FrameIndex();
    if (processedFrame == frame)
        return;
    // Marked before any event is sent, so a handler that calls Process again in this frame returns
    // at once.
    processedFrame = frame;
    overUIFrame = -1;
    Ref<Component> self(this);

    for (const Touch& t : input->Touches()) {
        PointerState& ps = pointers[t.fingerId];
        ps.seenFrame = frame;
        ps.data.pointerId = t.fingerId;
        bool began = t.phase == TouchPhase::Began;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (began && ps.down) // a stale press of an earlier finger with this id
            ProcessPointer(ps, ps.data.position, false, true, true, true);
        // A lifted finger no longer hovers, so the end of a touch also leaves everything it
        // entered.
        ProcessPointer(ps, t.position, began, ended, t.phase == TouchPhase::Canceled, ended);
        if (!self)
            return;
    }

    if (input->MousePresent() && !input->touchFromMouse) {
        PointerState& ps = pointers[kMousePointer];
        ps.seenFrame = frame;
        ps.data.pointerId = kMousePointer;
        bool onScreen = input->MouseOnScreen();
        // Off the screen the mouse loses its hover but not its press, so a drag that runs past the
        // edge can go on until the button is released.
        ProcessPointer(ps, input->MousePosition(), input->GetMouseButtonDown(0), input->GetMouseButtonUp(0), false, !onScreen);
        if (!onScreen)
            ps.overUI = false;
        if (!self)
            return;
    }

    // Pointers not seen this frame are gone (a finger that vanished without an end: released, no click).
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (it->second.seenFrame == frame) {
            ++it;
            continue;
        }
        // Called only if a press or hover is still open; passing down as releasedNow closes the
        // press, and cancelled prevents a click.
        if (it->second.down || !it->second.entered.empty())
            ProcessPointer(it->second, it->second.data.position, false, it->second.down, true, true);
        it = pointers.erase(it);
    }
}

void EventSystem::OnDisable()
{
    // Press, drag and hover state is forgotten but the selection stays; a pointer still held after
    // re-enabling counts as not pressed.
    pointers.clear();
}

} // namespace Engine::UI
