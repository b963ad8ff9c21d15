/*
 * Turns the events an input system hands over into script lines, collects them in memory and saves
 * them on request. Start() registers the recorder with a system, which then calls Record() from
 * its frame update until Stop() unregisters it. WriteFile() only reads the collected text, so it
 * works during a recording as well as after it.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Text.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

#include <cstdio>
#include <fstream>

namespace Engine {

namespace {
std::string Num(float v) { return Text::FormatFloat(v); }
std::string Point(Vec2 p) { return Num(p.x) + " " + Num(p.y); }
} // namespace

// The system holds a plain pointer to this recorder, so it must be unregistered before the
// recorder goes away. The system has to outlive a running recording, because Stop() calls into it.
InputRecorder::~InputRecorder() { Stop(); }

void InputRecorder::Start(InputSystem& s)
{
    Stop();
    system = &s;
    startFrame = s.FrameIndex();
    if (s.screenSize.x >= 1 && s.screenSize.y >= 1)
        text += "screen " + Point(s.screenSize) + "\n";
    s.SetRecorder(this);
}

void InputRecorder::Stop()
{
    if (system)
        system->SetRecorder(nullptr);
    system = nullptr;
}

void InputRecorder::Record(const InputEvent& e, int systemFrame)
{
    // The system raises its frame index before it records, so after a start at index 50 the first
    // frame arrives as 51 and becomes 1. The script format has no frame below 1, hence the clamp.
    int frame = systemFrame - startFrame;
    if (frame < 1)
        frame = 1;
    std::string line = std::to_string(frame) + " ";
    switch (e.kind) {
    case InputEventKind::MouseMove: line += "mousemove " + Point(e.position); break;
    case InputEventKind::MouseDown: line += "mousedown " + std::to_string(e.button) + " " + Point(e.position); break;
    case InputEventKind::MouseUp: line += "mouseup " + std::to_string(e.button) + " " + Point(e.position); break;
    case InputEventKind::MouseWheel: line += "scroll " + Point(e.delta); break;
    case InputEventKind::MouseLeave: line += "mouseleave"; break;
    case InputEventKind::TouchBegin: line += "touchdown " + std::to_string(e.fingerId) + " " + Point(e.position); break;
    case InputEventKind::TouchMove: line += "touchmove " + std::to_string(e.fingerId) + " " + Point(e.position); break;
    case InputEventKind::TouchEnd: line += "touchup " + std::to_string(e.fingerId) + " " + Point(e.position); break;
    case InputEventKind::TouchCancel: line += "touchcancel " + std::to_string(e.fingerId) + " " + Point(e.position); break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp: {
        std::string name = KeyCodeName(e.key);
        if (name.empty())
            return; // keys without a name cannot be replayed
        line += (e.kind == InputEventKind::KeyDown ? "keydown " : "keyup ") + name;
        break;
    }
    // Quoting keeps a line break or a quote inside the text from ending the script line or the
    // argument early.
    case InputEventKind::Text: line += "text " + InputScript::QuoteText(e.text); break;
    case InputEventKind::ButtonDown: line += "buttondown " + e.text; break;
    case InputEventKind::ButtonUp: line += "buttonup " + e.text; break;
    case InputEventKind::Axis: line += "axis " + e.text + " " + Num(e.delta.x); break;
    case InputEventKind::KeyboardText: line += "keyboard " + InputScript::QuoteText(e.text); break;
    case InputEventKind::KeyboardDone: line += "keyboarddone"; break;
    case InputEventKind::KeyboardCancel: line += "keyboardcancel"; break;
    }
    text += line;
    text += '\n';
}

bool InputRecorder::WriteFile(const std::string& path, std::string* error) const
{
    std::string temp = path + ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error)
                *error = path + ": cannot write the file";
            return false;
        }
        out << text;
        // Flushing pushes the buffered bytes out now, so a write error shows in the stream state
        // before the old file is replaced.
        out.flush();
        if (!out) {
            if (error)
                *error = path + ": write failed";
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error)
            *error = path + ": cannot replace the file";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace Engine
