#include "game/shell/CustomLanguageText.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

void CustomLanguageText::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("type", type);
    v.Field("text", text);
    v.Field("key", key);
}

void CustomLanguageText::Start()
{
    if (!text)
        text = GetObject().GetComponent<Engine::UI::Text>();
}

const char* CustomLanguageText::SheetName() const
{
    switch (type) {
    case TextType::MAIN: return "MAIN";
    case TextType::UI: return "UI";
    case TextType::JOURNAL: return "JOURNAL";
    case TextType::TUTORIAL: return "TUTORIAL";
    }
    return "MAIN";
}

void CustomLanguageText::Update()
{
    if (code != Vask::LocalisationTables::CurrentLanguageValue())
        Refresh();
}

void CustomLanguageText::Refresh()
{
    code = Vask::LocalisationTables::CurrentLanguageValue();
    if (!text)
        text = GetObject().GetComponent<Engine::UI::Text>();
    if (Engine::UI::Text* t = text.Get())
        t->text = Vask::LocalisationTables::GetText(key, SheetName());
}
