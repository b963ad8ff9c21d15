/*
 * Keeps an edited string within its content rules and shows it on a label. Typed characters, text
 * set from code and the on-screen keyboard's text all pass through Accepts, one character at a
 * time, against what has been accepted so far. Update feeds input in while the field is focused;
 * ActivateInputField and DeactivateInputField open and close that period, and the focused flag
 * makes onEndEdit run once per edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/input/TouchKeyboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
} // namespace

void InputField::VisitFields(FieldVisitor& v)
{
    Selectable::VisitFields(v);
    v.Field("text", text);
    v.Field("characterLimit", characterLimit);
    v.Field("contentType", contentType);
    v.Field("readOnly", readOnly);
    v.Field("useTouchKeyboard", useTouchKeyboard);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("onValueChanged", onValueChanged);
    v.Field("onEndEdit", onEndEdit);
}

// Text loaded through VisitFields has not met the rules yet, so it is filtered here, without
// telling listeners.
void InputField::Start()
{
    text = Filter(text);
    UpdateLabel();
}

bool InputField::Accepts(const std::u32string& current, char32_t c) const
{
    if (c < 0x20 || c == 0x7f)
        return false;
    // Counts code points, not bytes. A negative limit means no limit, like zero.
    if (characterLimit > 0 && current.size() >= static_cast<size_t>(characterLimit))
        return false;
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    case ContentType::IntegerNumber:
        return IsDigit(c) || (c == '-' && current.empty());
    // One point anywhere and a minus only in front: "1.2.3" becomes "1.23". A lone "-" or "." also
    // passes, so listeners must not assume the text parses as a number.
    case ContentType::DecimalNumber:
        if (c == '.')
            return current.find(U'.') == std::u32string::npos;
        return IsDigit(c) || (c == '-' && current.empty());
    case ContentType::Pin:
        return IsDigit(c);
    case ContentType::Alphanumeric:
        return IsAsciiLetter(c) || IsDigit(c);
    // Refuses leading and doubled spaces, so "  Ann  Lee" becomes "Ann Lee"; a single trailing
    // space stays, since another word may follow.
    case ContentType::Name:
        if (c == ' ')
            return !current.empty() && current.back() != U' ';
        return c == '\'' || IsAsciiLetter(c) || c >= 0x80;
    case ContentType::EmailAddress:
        return c > 0x20 && c < 0x7f;
    }
    return true;
}

// Refused characters do not use up the limit: an integer field limited to 3 turns "a12b34" into
// "123".
std::string InputField::Filter(const std::string& value) const
{
    std::u32string in = Engine::Text::Decode(value);
    std::u32string out;
    for (char32_t c : in)
        if (Accepts(out, c))
            out.push_back(c);
    return Engine::Text::Encode(out);
}

void InputField::SetText(const std::string& value)
{
    std::string filtered = Filter(value);
    bool changed = filtered != text;
    text = filtered;
    UpdateLabel();
    if (changed)
        onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value)
{
    text = Filter(value);
    UpdateLabel();
}

// Works on decoded code points, so a backspace never splits a multi-byte character. Typing
// "c\b\bd\nx" after "ab" gives "ad": the line break stops the loop and drops the "x".
bool InputField::TypeCharacters(const std::string& typed)
{
    if (readOnly || typed.empty())
        return false;
    std::u32string current = Engine::Text::Decode(text);
    std::u32string before = current;
    bool submit = false;
    for (char32_t c : Engine::Text::Decode(typed)) {
        if (c == '\b') {
            if (!current.empty())
                current.pop_back();
        } else if (c == '\n' || c == '\r') {
            submit = true;
            break;
        } else if (Accepts(current, c)) {
            current.push_back(c);
        }
    }
    // Compares only the two ends, so a character typed and deleted in one call notifies nobody.
    bool changed = current != before;
    if (changed) {
        text = Engine::Text::Encode(current);
        UpdateLabel();
        onValueChanged.Invoke(text);
    }
    // Comes after the change callback, so onEndEdit follows onValueChanged and carries the final
    // text.
    if (submit)
        DeactivateInputField();
    return changed;
}

std::string InputField::DisplayText() const
{
    if (contentType == ContentType::Password || contentType == ContentType::Pin)
        return std::string(Engine::Text::Length(text), '*');
    return text;
}

void InputField::UpdateLabel()
{
    if (auto* t = textComponent.Get())
        t->text = DisplayText();
    if (auto* p = placeholder.Get())
        if (p->IsEnabled() != text.empty())
            p->SetEnabled(text.empty());
}

void InputField::Update()
{
    if (focused && IsInteractable())
        TypeCharacters(Input::InputString());
    // Focus is tested again because a Return typed above may have ended the edit.
    if (focused && keyboardSession != 0) {
        TouchKeyboardState k = TouchKeyboard::State();
        if (k.session != keyboardSession) {
            keyboardSession = 0; // someone else opened the keyboard
        } else {
            if (Filter(k.text) != text)
                SetText(k.text);
            // Checked after the text is copied, so the keyboard's last text reaches onEndEdit.
            if (k.status != TouchKeyboardStatus::Visible)
                DeactivateInputField();
        }
    }
    // Repeated each frame to pick up direct writes to the public fields.
    UpdateLabel();
}

void InputField::ActivateInputField()
{
    if (!IsActiveAndEnabled() || !IsInteractable() || readOnly)
        return;
    // Selection and click both lead here; without this check the second would open another
    // keyboard session.
    if (focused)
        return;
    focused = true;
    if (useTouchKeyboard) {
        bool numeric = contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber || contentType == ContentType::Pin;
        bool secure = contentType == ContentType::Password || contentType == ContentType::Pin;
        keyboardSession = TouchKeyboard::Open(text, numeric ? TouchKeyboardType::NumberPad : contentType == ContentType::EmailAddress
                                                                                                 ? TouchKeyboardType::EmailAddress
                                                                                                 : TouchKeyboardType::Default,
                                              secure, 0); // the limit applies after the content rules, here
    }
}

void InputField::DeactivateInputField()
{
    if (!focused)
        return;
    // Cleared before the callback, so a listener that ends the edit again returns at once.
    focused = false;
    // Closes the keyboard only while this field's session is current, leaving one opened by
    // someone else alone.
    if (keyboardSession != 0 && TouchKeyboard::State().session == keyboardSession)
        TouchKeyboard::Close();
    keyboardSession = 0;
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData& data)
{
    if (data.button == 0)
        ActivateInputField();
}

void InputField::OnSelect()
{
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect()
{
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    DeactivateInputField();
}

} // namespace Engine::UI
