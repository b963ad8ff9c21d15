// WAV and Ogg Vorbis decoding of sound resources.
#include "engine/audio/AudioDecoder.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Quiet();
    std::string_view bytes = Fuzz::Text(data, size);
    (void)Engine::DecodeWav(bytes, "fuzz.wav");
    (void)Engine::DecodeOgg(bytes, "fuzz.ogg");
    return 0;
}
