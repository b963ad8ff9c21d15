/*
 * Forwards each static keyboard call to the current InputSystem, which is looked up afresh on
 * every call, so no state lives here. Without a system, opening returns 0, closing does nothing
 * and the readers return closed or empty defaults.
 */
#include "engine/input/TouchKeyboard.h"

#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
InputSystem* Sys() { return InputSystem::Current(); }
} // namespace

int TouchKeyboard::Open(const std::string& text, TouchKeyboardType type, bool secure, int characterLimit)
{
    auto* s = Sys();
    return s ? s->OpenTouchKeyboard(text, type, secure, characterLimit) : 0;
}
void TouchKeyboard::Close() { if (auto* s = Sys()) s->CloseTouchKeyboard(); }
bool TouchKeyboard::IsVisible()
{
    auto* s = Sys();
    return s && s->GetTouchKeyboard().open && s->GetTouchKeyboard().status == TouchKeyboardStatus::Visible;
}
std::string TouchKeyboard::Text() { auto* s = Sys(); return s ? s->GetTouchKeyboard().text : std::string(); }
// The fallback matches the default status in TouchKeyboardState, so Status() and State() agree
// without a system.
TouchKeyboardStatus TouchKeyboard::Status() { auto* s = Sys(); return s ? s->GetTouchKeyboard().status : TouchKeyboardStatus::LostFocus; }
TouchKeyboardState TouchKeyboard::State() { auto* s = Sys(); return s ? s->GetTouchKeyboard() : TouchKeyboardState{}; }

} // namespace Engine
