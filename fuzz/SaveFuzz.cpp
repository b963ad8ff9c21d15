// A save file in any of its three forms, loaded through the game's own load path: the save system reads
// slot 1 from the data folder, and a few frames run so that a load that changes scene completes.
#include "engine/core/FileSystem.h"
#include "framework/core/KickStarter.h"
#include "framework/save/SaveFileHandler.h"
#include "framework/save/SaveSystem.h"
#include "framework/save/Serializer.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::DemoWorld& demo = Fuzz::Demo();
    std::string_view text = Fuzz::Text(data, size);
    // Parsing alone is cheap and covers every reader of the text; a load runs only for what parses.
    if (!Vask::Serializer::ParseSaveString(text))
        return 0;
    Vask::SaveSystem* saveSystem = Vask::KickStarter::saveSystem();
    if (!saveSystem)
        return 0;
    demo.files->files[Vask::SaveFileHandler_SystemFile::GetSaveFilename(1)] = std::string(text);
    saveSystem->GatherSaveFiles();
    saveSystem->LoadGame(1);
    for (int i = 0; i < 4; ++i)
        demo.world.Step(1.0f / 60.0f);
    return 0;
}
