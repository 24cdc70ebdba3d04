// soundgen: writes the game's synthesised clips as WAV files into the folder given.
//   soundgen OUTPUT_DIR

#include <filesystem>
#include <iostream>

#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen OUTPUT_DIR\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error_code this call does not throw, and ec is never read, so a folder that cannot
    // be made shows up only as a failed write below.
    std::filesystem::create_directories(dir, ec);
    struct Clip {
        const char* file;
        soundgen::Buffer (*make)();
    };
    const Clip clips[] = {
        {"engine_idle.wav", soundgen::engineIdle},   {"engine_high.wav", soundgen::engineHigh},
        {"engine_start.wav", soundgen::engineStart}, {"gear_change.wav", soundgen::gearChange},
        {"tyre_skid.wav", soundgen::tyreSkid},       {"water_splash.wav", soundgen::waterSplash},
        {"firecracker.wav", soundgen::fireCracker},
    };
    for (const Clip& c : clips) {
        // Each clip is made just before it is written, so one buffer is held at a time. The first
        // failure ends the run with 1, leaving earlier files in place.
        if (!soundgen::writeWav((dir / c.file).string(), c.make())) {
            std::cerr << "soundgen: cannot write " << (dir / c.file).string() << "\n";
            return 1;
        }
    }
    return 0;
}
