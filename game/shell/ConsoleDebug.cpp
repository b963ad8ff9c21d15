#include "game/shell/ConsoleDebug.h"

#include "engine/core/Log.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"

class ConsoleDebug::Sink : public Engine::LogSink {
public:
    explicit Sink(ConsoleDebug& owner) : owner(&owner) {}
    void Write(const Engine::LogEntry& entry) override
    {
        static const char* names[] = {"Log", "Warning", "Error"};
        if (owner)
            owner->HandleLog(names[static_cast<int>(entry.level)], entry.text);
    }
    ConsoleDebug* owner;
};

void ConsoleDebug::OnEnable()
{
    sink = std::make_shared<Sink>(*this);
    Engine::Log::AddSink(sink);
}

ConsoleDebug::~ConsoleDebug() { StopListening(); }

void ConsoleDebug::OnDisable() { StopListening(); }

void ConsoleDebug::StopListening()
{
    if (sink) {
        sink->owner = nullptr;
        Engine::Log::RemoveSink(sink);
        sink.reset();
    }
}

void ConsoleDebug::HandleLog(const std::string& type, const std::string& message)
{
    lines.push_back("\n [" + type + "] : " + message);
    while (lines.size() > maxLines)
        lines.pop_front();
}

void ConsoleDebug::Gui()
{
    std::string text;
    const size_t first = lines.size() > static_cast<size_t>(shownLines) ? lines.size() - static_cast<size_t>(shownLines) : 0;
    for (size_t i = first; i < lines.size(); ++i)
        text += lines[i];
    Engine::GuiStyle style;
    style.fontSize = 14;
    style.wordWrap = true;
    Engine::Gui::Label(Engine::Rect{10, 10, static_cast<float>(Engine::Screen::Width()) - 20, static_cast<float>(Engine::Screen::Height()) - 20},
                       text, style);
}
