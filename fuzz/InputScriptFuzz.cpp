// Scripted input text (`storyloom --input`): parsing, then delivery of every frame up to a bounded horizon.
#include "engine/input/InputScript.h"
#include "fuzz/FuzzWorld.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::InputScript script;
    std::string error;
    if (!script.Parse(Fuzz::Text(data, size), "fuzz.input", &error))
        return 0;
    Engine::InputScript::Playback playback;
    std::vector<Engine::InputEvent> out;
    // Frames are sampled sparsely so a long script costs the same as a short one.
    int last = script.LastFrame();
    for (int f = 1; f <= last; f = f < 64 ? f + 1 : f + std::max(1, last / 64)) {
        out.clear();
        script.Deliver(f, playback, out);
    }
    script.Deliver(last, playback, out);
    return 0;
}
