// texgen: writes the game's generated pictures as PNG files into the folder given.
//   texgen OUTPUT_DIR

#include <filesystem>
#include <iostream>

#include "MenuPictures.h"
#include "Pictures.h"
#include <string>

// Draws each picture in turn and writes it as a PNG under the folder given, first the table of
// button, popup and texture art, then the menu art and stage tiles. The first failed write ends
// the run with exit code 1, leaving earlier files in place; a wrong argument count gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: texgen OUTPUT_DIR\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error_code overload reports a filesystem failure through ec instead of throwing, and a
    // folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    struct Entry {
        const char* file;
        // A function pointer, so a picture is drawn only when its turn comes and freed before the
        // next.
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
    std::error_code ec2;
    std::filesystem::create_directories(dir / "stageimg", ec2);
    std::filesystem::create_directories(dir / "houseads", ec2);
    // && short-circuits: after a false result the later pictures are neither drawn nor written.
    bool ok = texgen::lockOverlay().writePng((dir / "lock_overlay.png").string()) &&
              texgen::menuBackdrop().writePng((dir / "menu_backdrop.png").string()) &&
              texgen::houseAd(true).writePng((dir / "houseads" / "mobilead_kr.png").string()) &&
              texgen::houseAd(false).writePng((dir / "houseads" / "mobilead_en.png").string());
    // Skipped entirely if a write above failed; if stage5.png fails, stage1 to stage4 remain and 6
    // to 13 are not tried.
    for (int n = 1; ok && n <= 13; ++n)
        ok = texgen::stageTile(n).writePng((dir / "stageimg" / ("stage" + std::to_string(n) + ".png")).string());
    if (!ok) {
        std::cerr << "texgen: cannot write the menu pictures into " << dir.string() << "\n";
        return 1;
    }
    return 0;
}
