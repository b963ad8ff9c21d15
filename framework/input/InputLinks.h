#pragma once
// What the player input asks of systems built on top of it (inventory, menus, hotspots, cameras, cursor icons,
// conversations). Each link is set by the system that answers it; an unset link means "nothing there", so the
// input works on its own.
#include "engine/math/Vector.h"

#include <functional>

namespace Engine {
class Component;
}

namespace Vask {

class Conversation;
class ArrowPrompt;
class DragBase;

struct InputLinks {
    /// An inventory item is selected.
    std::function<bool()> isItemSelected;
    /// Runs the selected item's default interaction; true when one ran.
    std::function<bool()> runDefaultItemInteraction;
    /// The cursor is over a menu that takes clicks.
    std::function<bool()> isMouseOverMenu;
    /// An interaction menu is open.
    std::function<bool()> isInteractionMenuOn;
    /// Steps the interaction of an open interaction menu (next or previous).
    std::function<void(bool next)> cycleInteraction;
    /// The cursor icons' own buttons (selecting a cursor, "Icon_Walk").
    std::function<void()> detectCursorInputs;
    /// The active game camera pans by dragging.
    std::function<bool()> isCameraDragControlled;
    /// Keeps a screen point inside the camera's aspect-ratio area.
    std::function<Engine::Vec2(Engine::Vec2)> limitToAspect;
    /// The player walks to a hotspot before interacting.
    std::function<bool()> isPlayerMovingToHotspot;
    /// Flashes every hotspot.
    std::function<void()> flashHotspots;
    /// Chooses an option slot 0..8 of a conversation ("DialogueOption1" is slot 0).
    std::function<void(Conversation*, int slot)> runConversationOption;
    /// Screen arrows pushed by the direction input: 0 up, 1 down, 2 left, 3 right (clicks on an arrow are the
    /// arrow prompt's own).
    std::function<void(ArrowPrompt*, int direction)> triggerArrow;
    /// Slow-down 0..1 of a held moveable.
    std::function<float(DragBase*)> moveableSlowDown;
    /// A moveable is let go.
    std::function<void(DragBase*)> releaseMoveable;
    /// A menu drag element follows the held press (drag vector, cursor velocity in pixels per second).
    std::function<void(Engine::Component*, Engine::Vec2 dragVector, Engine::Vec2 cursorVelocity)> dragMenuElement;
    /// A menu drag element is released.
    std::function<void(Engine::Component*)> releaseMenuElement;

    /// The links in use.
    static InputLinks& Current();
    /// Every link unset (a new run or test).
    static void Reset();
};

} // namespace Vask
