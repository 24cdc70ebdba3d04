// texgen: writes the game's generated pictures as PNG files into the folder given.
//   texgen OUTPUT_DIR

#include <filesystem>
#include <iostream>

#include "Pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: texgen OUTPUT_DIR\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Entry {
        const char* file;
        texgen::Picture (*make)();
    };
    const Entry pictures[] = {
        {"btn_disc.png", texgen::buttonDisc},       {"icon_left.png", texgen::iconLeft},
        {"icon_right.png", texgen::iconRight},      {"icon_throttle.png", texgen::iconThrottle},
        {"icon_brake.png", texgen::iconBrake},      {"icon_restart.png", texgen::iconRestart},
        {"icon_next.png", texgen::iconNext},        {"icon_menu.png", texgen::iconMenu},
        {"popup_panel.png", texgen::popupPanel},    {"title_ribbon.png", texgen::titleRibbon},
        {"stick_base.png", texgen::stickBase},      {"stick_knob.png", texgen::stickKnob},
        {"chequer.png", texgen::chequer},           {"water_ripples.png", texgen::waterRipples},
    };
    for (const Entry& e : pictures) {
        if (!e.make().writePng((dir / e.file).string())) {
            std::cerr << "texgen: cannot write " << (dir / e.file).string() << "\n";
            return 1;
        }
    }
    return 0;
}
