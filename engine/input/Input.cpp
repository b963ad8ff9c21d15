/*
 * Forwards each static query to whichever InputSystem is current at the time of the call, holding
 * no input state of its own. The null check comes first in every accessor, so game code may ask
 * before a system exists or after it is gone.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
// Looked up anew on each call and never cached, so a change of current system takes effect at the
// next query.
InputSystem* Sys() { return InputSystem::Current(); }
} // namespace

bool Input::GetKey(KeyCode key) { auto* s = Sys(); return s && s->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { auto* s = Sys(); return s && s->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { auto* s = Sys(); return s && s->GetKeyUp(key); }
bool Input::AnyKey() { auto* s = Sys(); return s && s->AnyKey(); }
bool Input::AnyKeyDown() { auto* s = Sys(); return s && s->AnyKeyDown(); }
std::string Input::InputString() { auto* s = Sys(); return s ? s->InputString() : std::string(); }
bool Input::GetMouseButton(int b) { auto* s = Sys(); return s && s->GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { auto* s = Sys(); return s && s->GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { auto* s = Sys(); return s && s->GetMouseButtonUp(b); }
// (0, 0) is also a real position, the bottom-left corner; MousePresent helps tell the two apart.
Vec2 Input::MousePosition() { auto* s = Sys(); return s ? s->MousePosition() : Vec2{0, 0}; }
Vec2 Input::MouseScrollDelta() { auto* s = Sys(); return s ? s->MouseScrollDelta() : Vec2{0, 0}; }
bool Input::MousePresent() { auto* s = Sys(); return s && s->MousePresent(); }
bool Input::MouseOnScreen() { auto* s = Sys(); return s && s->MouseOnScreen(); }
int Input::TouchCount() { auto* s = Sys(); return s ? s->TouchCount() : 0; }
// The fallback touch has phase Began and tapCount 1, so it looks like a new tap; check TouchCount
// first.
Touch Input::GetTouch(int i) { auto* s = Sys(); return s ? s->GetTouch(i) : Touch{}; }
bool Input::GetButton(std::string_view n) { auto* s = Sys(); return s && s->GetButton(n); }
bool Input::GetButtonDown(std::string_view n) { auto* s = Sys(); return s && s->GetButtonDown(n); }
bool Input::GetButtonUp(std::string_view n) { auto* s = Sys(); return s && s->GetButtonUp(n); }
float Input::GetAxis(std::string_view n) { auto* s = Sys(); return s ? s->GetAxis(n) : 0.0f; }
float Input::GetAxisRaw(std::string_view n) { auto* s = Sys(); return s ? s->GetAxisRaw(n) : 0.0f; }
bool Input::IsButtonDefined(std::string_view n) { auto* s = Sys(); return s && s->IsButtonDefined(n); }

} // namespace Engine
