#pragma once
// A single-line text box. Pressing it selects and focuses it; while focused it takes the frame's typed
// characters (Input::InputString): Backspace removes the last character, Return ends the edit. Characters
// the content type refuses, and those beyond the limit, are dropped. Editing always happens at the end of
// the text. Losing the selection (a press elsewhere) ends the edit too. With `useTouchKeyboard` focusing
// also opens the on-screen keyboard, whose text passes through the same content rules and limit.
#include "engine/ui/Selectable.h"
#include "engine/core/Callback.h"

#include <string>

namespace Engine::UI {

class Text;
class Graphic;

enum class ContentType {
    Standard = 0,
    IntegerNumber = 1,
    DecimalNumber = 2,
    Alphanumeric = 3,
    Name = 4,
    EmailAddress = 5,
    Password = 6,
    Pin = 7,
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view StaticTypeName() { return "UI.InputField"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    std::string text;
    /// Code points; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    bool useTouchKeyboard = false;
    /// Shows the text (masked for passwords and PINs).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    CallbackList<std::string> onValueChanged;
    CallbackList<std::string> onEndEdit;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    /// Ends the edit: `onEndEdit` runs with the text.
    void DeactivateInputField();
    /// Sets the text through the content rules and limit; listeners hear of a real change.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    /// Applies typed characters as the keyboard would ("\b" deletes, "\n" ends the edit). Returns whether the text changed.
    bool TypeCharacters(const std::string& typed);
    /// Whether a character may be appended to `current` under the content type.
    bool Accepts(const std::u32string& current, char32_t c) const;
    /// The text as shown (masked for Password and Pin).
    std::string DisplayText() const;

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    ENGINE_METHODS(Selectable, Method("SetText", &InputField::SetText))

private:
    std::string Filter(const std::string& value) const;
    void UpdateLabel();
    bool focused = false;
    int keyboardSession = 0;
};

} // namespace Engine::UI
