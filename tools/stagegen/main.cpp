// stagegen: writes the generated stage scenes, or checks that the committed ones are current.
//   stagegen OUTPUT_DIR           writes every stage laid out by code (the list below) into OUTPUT_DIR
//   stagegen --check SCENE_DIR    exits 1 when a committed scene differs from what would be written

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "BigJump.h"
#include "BiggerJump.h"
#include "JumpJump.h"
#include "LiftsAndSwings.h"
#include "PlaneWind.h"
#include "SlightJump.h"
#include "SlowJump.h"
#include "SlidingWalls.h"
#include "SpinningBars.h"
#include "WildGorge.h"
#include "WindRoad.h"
#include "WoodWinding.h"
#include "WoodWindingRoad.h"

// Both modes build the scenes the same way and differ only in what they do with the text. Checking
// goes on after a stale file, so one run names them all before returning 1; writing stops at the
// first failure and leaves the earlier files written. Wrong arguments return 2.
int main(int argc, char** argv) {
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: stagegen OUTPUT_DIR | stagegen --check SCENE_DIR\n";
        return 2;
    }
    std::filesystem::path dir = argv[argc - 1];
    // The order matters: jumpBoard numbers its boards with a counter that runs on through the
    // whole process, so moving a scene that uses it can rename boards in other files and make
    // --check report them.
    const std::pair<const char*, stagegen::Json (*)()> scenes[] = {
        {"level3_wind_road_candidate.json", stagegen::windRoadScene},
        {"level8_slight_jump.json", stagegen::slightJumpScene},
        {"level7_slowjump_candidate.json", stagegen::slowJumpScene},
        {"level4_jump_jump_candidate.json", stagegen::jumpJumpScene},
        {"level6_jump_candidate.json", stagegen::bigJumpScene},
        {"level9_plane_wind.json", stagegen::planeWindScene},
        {"level5_jump_candidate.json", stagegen::biggerJumpScene},
        {"level13_candidate.json", stagegen::slidingWallsScene},
        {"level10_candidate.json", stagegen::spinningBarsScene},
        {"level11_candidate.json", stagegen::wildGorgeScene},
        {"level12_candidate.json", stagegen::liftsAndSwingsScene},
        {"wood_windingroad.json", stagegen::woodWindingRoadScene},
        {"level2_wood_winding.json", stagegen::woodWindingScene},
    };
    int result = 0;
    for (const auto& [name, make] : scenes) {
        std::filesystem::path file = dir / name;
        // The check compares this text byte for byte, so a change of indent or of the final
        // newline makes all the files out of date.
        std::string text = make().dump(1) + "\n";
        if (check) {
            // A missing file reads as empty text, which never equals a scene, so it is reported as
            // out of date too.
            std::ifstream in(file, std::ios::binary);
            std::ostringstream committed;
            committed << in.rdbuf();
            if (committed.str() == text) continue;
            std::cerr << file.string() << " is out of date: run stagegen " << dir.string() << "\n";
            result = 1;
            continue;
        }
        std::ofstream out(file, std::ios::binary);
        out << text;
        // A failed open also leaves the stream in a failed state, so this one test covers a
        // directory that does not exist.
        if (!out) {
            std::cerr << "stagegen: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return result;
}
