// The two programs end to end: gorgeleap-sim renders a screenshot with scripted pointers, and
// both programs fail clearly when there is no way to show a window.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "e2e/GameWindow.h"
#include <sys/wait.h>
#include <unistd.h>

namespace gorge {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status;
    std::string output;
};
ProgramRun run(const std::string& command) {
    // The children inherit the leak-check setting of test.sh; SDL and Mesa leave unattributable
    // allocations behind at exit (see CMakeLists.txt).
    std::string full = "ASAN_OPTIONS=detect_leaks=0 " + command + " 2>&1";
    ProgramRun r{0, {}};
    FILE* p = popen(full.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) r.output += buf;
    int st = p ? pclose(p) : -1;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(Sim, RendersAScreenshotSeriesWithScriptedPointers) {
    fs::path dir = fs::temp_directory_path() / ("gorge-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Rect b = test::layoutRect("tests/render_demo", "Canvas/Panel/PlayButton", 320, 180);
    float x = b.x + b.width / 2, y = b.y + b.height / 2;
    {
        std::ofstream in(dir / "input.txt");
        in << "0.1 pointer down " << x << " " << y << "\n0.2 pointer up " << x << " " << y << "\n";
    }
    ProgramRun r = run(std::string(GORGELEAP_SIM_EXE) + " --scene tests/render_demo --seconds 0.3 --dt 0.05" +
                " --render 320x180 --screenshot " + (dir / "shot-%t.png").string() + " --at 0.3 --at 0.1 --input " +
                (dir / "input.txt").string() + " --watch Canvas/RenderDemoHud.clicks --report " +
                (dir / "report.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream reportFile(dir / "report.json");
    auto report = nlohmann::json::parse(reportFile);
    EXPECT_EQ(report["watched"]["Canvas/RenderDemoHud.clicks"], 1) << report.dump(2);
    EXPECT_EQ(report["errors"]["count"], 0) << report.dump(2);
    EXPECT_FALSE(report["render"]["renderer"].get<std::string>().empty());
    for (const char* name : {"shot-0.1.png", "shot-0.3.png"}) {
        int w = 0, h = 0, n = 0;
        unsigned char* png = stbi_load((dir / name).c_str(), &w, &h, &n, 3);
        ASSERT_NE(png, nullptr) << name;
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 180);
        stbi_image_free(png);
    }
    fs::remove_all(dir);
}

TEST(NoDisplay, BothProgramsSayWhyAndExitWithThree) {
    ProgramRun game = run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(GORGELEAP_GAME_EXE));
    EXPECT_EQ(game.status, 3) << game.output;
    EXPECT_NE(game.output.find("no display"), std::string::npos) << game.output;

    // The sim can render without a display (SDL's offscreen driver), so take GL away instead.
    ProgramRun sim = run("SDL_VIDEODRIVER=dummy " + std::string(GORGELEAP_SIM_EXE) +
                  " --scene tests/render_demo --render 320x180 --screenshot /dev/null");
    EXPECT_EQ(sim.status, 3) << sim.output;
    EXPECT_NE(sim.output.find("cannot render"), std::string::npos) << sim.output;
}

// A session's X server may still be starting when the game is launched, or busy for a moment:
// the game waits a little for a named display before it gives up.
TEST(LateDisplay, TheGameWaitsForANamedDisplayThatComesUpASecondLater) {
    int number = 400 + ::getpid() % 400;
    while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) ++number;
    std::string display = ":" + std::to_string(number);
    ProgramRun game = run("sh -c 'DISPLAY=" + display + " timeout --preserve-status 8 " + GORGELEAP_GAME_EXE +
                          " & g=$!; sleep 1; Xvfb " + display + " -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 & x=$!;"
                          " wait $g; s=$?; kill $x; exit $s'");
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("info Render:"), std::string::npos) << game.output;
}

TEST(Game, RunsTheStartSceneUntilAskedToQuit) {
    // SDL turns SIGTERM into a quit request, which the game answers by closing cleanly.
    ProgramRun game = run("timeout --preserve-status 3 " + std::string(GORGELEAP_GAME_EXE));
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("info Render:"), std::string::npos) << game.output;
    EXPECT_EQ(game.output.find("error "), std::string::npos) << game.output;
}

TEST(Game, AnUnknownSceneOrArgumentIsRefusedWithAMessage) {
    ProgramRun scene = run(std::string(GORGELEAP_GAME_EXE) + " --scene no/such/scene");
    EXPECT_EQ(scene.status, 2) << scene.output;
    EXPECT_NE(scene.output.find("no scene named 'no/such/scene'"), std::string::npos) << scene.output;
    ProgramRun flag = run(std::string(GORGELEAP_GAME_EXE) + " --autopilot");
    EXPECT_EQ(flag.status, 2) << flag.output;
    EXPECT_NE(flag.output.find("unknown argument '--autopilot'"), std::string::npos) << flag.output;
}

TEST(OldGl, TheGameSaysItNeedsGl33AndExitsWithThree) {
    // Mesa offers what the override says; the timeout only guards against a driver that ignores it.
    ProgramRun game = run("LIBGL_ALWAYS_SOFTWARE=1 MESA_GL_VERSION_OVERRIDE=3.1 timeout 60 " +
                          std::string(GORGELEAP_GAME_EXE));
    EXPECT_EQ(game.status, 3) << game.output;
    EXPECT_NE(game.output.find("OpenGL 3.3"), std::string::npos) << game.output;
}

}  // namespace
}  // namespace gorge
