/*
 * Keeps one shared block of input settings, built with its defaults on first use. Current hands
 * out a reference to that block, and Reset assigns fresh defaults into it, so references taken
 * earlier stay valid and see the new values.
 */
#include "framework/input/InputSettings.h"

namespace Vask {

// A setting missing from this list stays unseen by the visitor.
void InputSettings::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("offsetTouchCursor", offsetTouchCursor);
    v.Field("touchUpWhenPaused", touchUpWhenPaused);
    v.Field("inventoryDragDrop", inventoryDragDrop);
    v.Field("dragDropThreshold", dragDropThreshold);
    v.Field("dragWalkThreshold", dragWalkThreshold);
    v.Field("dragRunThreshold", dragRunThreshold);
    v.Field("assumeInputsDefined", assumeInputsDefined);
    v.Field("scaleCursorSpeedWithScreen", scaleCursorSpeedWithScreen);
    v.Field("disableFreeAimWhenDragging", disableFreeAimWhenDragging);
    v.Field("allowDefaultInventoryInteractions", allowDefaultInventoryInteractions);
    v.Field("selectInteractions", selectInteractions);
    v.Field("limitDirectMovement", limitDirectMovement);
}

namespace {
InputSettings& Block()
{
    static InputSettings block;
    return block;
}
} // namespace

InputSettings& InputSettings::Current() { return Block(); }
void InputSettings::Reset() { Block() = InputSettings{}; }

} // namespace Vask
