// The settings file behind the key-value store, and an options record as stored under a profile key.
#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "framework/save/Serializer.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Quiet();
    std::string_view text = Fuzz::Text(data, size);
    auto files = std::make_shared<Engine::MemoryFileSystem>();
    files->files["options.json"] = std::string(text);
    Engine::KeyValueStore store(files, "options.json");
    store.SetInt("Vask_ActiveProfile", store.GetInt("Vask_ActiveProfile") + 1);
    store.Save();
    (void)Vask::Serializer::DeserializeOptionsData(text);
    return 0;
}
