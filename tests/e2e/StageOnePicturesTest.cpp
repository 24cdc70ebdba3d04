// Stage 1 in four pictures, written where a person can look at them (build/*/pictures/): the
// start, the river jump, the success popup and the failure popup. The popup's title ribbon is
// checked by colour, so a picture that shows the wrong form, or none, fails.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
};

// The picture's colour at a point, as fractions of its size.
Pixel colourAt(const std::string& file, float fx, float fy) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!data) return {-1, -1, -1};
    const unsigned char* p = data + (static_cast<int>(fy * h) * w + static_cast<int>(fx * w)) * 3;
    Pixel px{p[0], p[1], p[2]};
    stbi_image_free(data);
    return px;
}

bool gold(Pixel p) { return p.r > 200 && p.g > 140 && p.b < 90; }
bool red(Pixel p) { return p.r > 170 && p.g < 110 && p.b < 100; }
// The popup panel's deep blue, a colour the stage itself has nowhere.
bool navy(Pixel p) { return p.b > p.r + 25 && p.b > p.g + 15 && p.b < 130; }

}  // namespace

TEST(StageOnePictures, StartJumpSuccessAndFailureLookRight) {
    fs::path dir = fs::path(GORGELEAP_PICTURES_DIR);
    fs::create_directories(dir);
    for (const char* f : {"stage1_0.4.png", "stage1_4.6.png", "stage1_11.2.png", "stage1_13.5.png"}) fs::remove(dir / f);
    // 30 frames a second at 960x540 keeps the software renderer's share of the run small.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 ") + GORGELEAP_SIM_EXE +
                      " --scene level3_wind_road_candidate --input " + RIDES_DIR + "/level3_pictures.txt" +
                      " --data-dir " + ::testing::TempDir() + " --dt 0.033333 --seconds 13.5 --render 960x540" +
                      " --screenshot " + (dir / "stage1_%t.png").string() +
                      " --at 0.4 --at 4.6 --at 11.2 --at 13.5 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    // Left of the title text, on the ribbon that heads the popup, and on the panel below the title.
    const float rx = 0.41f, ry = 0.2f, px = 0.33f, py = 0.47f;
    Pixel start = colourAt((dir / "stage1_0.4.png").string(), px, py);
    ASSERT_GE(start.r, 0) << "no start picture";
    EXPECT_FALSE(navy(start)) << "no popup at the start";
    EXPECT_TRUE(navy(colourAt((dir / "stage1_11.2.png").string(), px, py)));
    EXPECT_TRUE(navy(colourAt((dir / "stage1_13.5.png").string(), px, py)));
    ASSERT_TRUE(fs::exists(dir / "stage1_4.6.png"));
    Pixel success = colourAt((dir / "stage1_11.2.png").string(), rx, ry);
    EXPECT_TRUE(gold(success)) << success.r << " " << success.g << " " << success.b;
    Pixel failure = colourAt((dir / "stage1_13.5.png").string(), rx, ry);
    EXPECT_TRUE(red(failure)) << failure.r << " " << failure.g << " " << failure.b;
}
