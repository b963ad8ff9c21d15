#pragma once
#include "engine/core/Component.h"

#include <deque>
#include <memory>
#include <string>

/// An on-screen log for testers: the latest lines of every message, drawn over the game while enabled.
class ConsoleDebug : public Engine::Component {
    ENGINE_TYPE(ConsoleDebug)
public:
    /// Lines kept; older ones drop off the top.
    static constexpr size_t maxLines = 200;
    /// Lines drawn, newest at the bottom.
    int shownLines = 20;
    std::deque<std::string> lines;

    /// Stops listening even when the world goes away without disabling it first.
    ~ConsoleDebug() override;
    void OnEnable() override;
    void OnDisable() override;
    void Gui() override;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("shownLines", shownLines); }
    /// Adds "\n [type] : message".
    void HandleLog(const std::string& type, const std::string& message);

private:
    class Sink;
    void StopListening();
    std::shared_ptr<Sink> sink;
};
