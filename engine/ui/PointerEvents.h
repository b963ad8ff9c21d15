#pragma once
// Pointer events of the retained UI and the interfaces a component implements to receive them. The event
// system sends each event to the first object, from the one under the pointer up through its parents, that
// has an active and enabled component implementing the interface (enter and exit go to every such object).
#include "engine/math/Vector.h"

namespace Engine {
class Object;
}

namespace Engine::UI {

/// One pointer (a finger, or the mouse as pointer -1) during an event.
struct PointerEventData {
    /// Finger id, or -1 for the mouse.
    int pointerId = -1;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    /// 0 left (every touch), 1 right, 2 middle.
    int button = 0;
    /// Clicks in quick succession on the same object.
    int clickCount = 0;
    /// Real seconds of the last click.
    double clickTime = -1;
    /// Object under the pointer (the hit graphic's object); valid for the call.
    Object* pointerCurrent = nullptr;
    /// The object that received the press.
    Object* pointerPress = nullptr;
    Object* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
/// A press and release on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
/// Receiving drags also makes an object the drag target of presses below it.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
/// The event system's selected object changed to / away from this one.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace Engine::UI
