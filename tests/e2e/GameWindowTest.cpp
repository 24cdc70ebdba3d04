// The game window driven from outside, the way a player drives it: real X key presses and
// clicks, and the game's own trace to see what they did.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/GameWindow.h"

namespace gorge::test {
namespace {

bool clicked(const nlohmann::json& v) { return v["Canvas/RenderDemoHud.clicks"] == 1; }

TEST(GameWindowInput, AClickOnAButtonGoesThroughTheWindowAndTheEventSystem) {
    GameWindow game({"--scene", "tests/sim_probe"}, {"Canvas/RenderDemoHud.clicks"});
    ASSERT_TRUE(game.open()) << game.log();
    ASSERT_TRUE(game.waitFor([](const nlohmann::json& v) { return v["Canvas/RenderDemoHud.clicks"] == 0; })) << game.log();
    Vector2 button = middleOf("tests/sim_probe", "Canvas/PlayButton");
    game.click(80, 80);  // beside the button: nothing
    game.click(button.x, button.y);
    auto values = game.waitFor(clicked);
    ASSERT_TRUE(values) << game.log();
}

TEST(GameWindowInput, EscapeInTheStartSceneClosesTheGame) {
    GameWindow game({}, {"Time.timeScale"});
    ASSERT_TRUE(game.open()) << game.log();
    ASSERT_TRUE(game.waitFor([](const nlohmann::json& v) { return v["Time.timeScale"] == 1.0; })) << game.log();
    game.key("Escape");
    EXPECT_EQ(game.waitForExit(), 0) << game.log();
}

TEST(GameWindowInput, AnInputScriptTapsTheSameButtonFromInside) {
    auto script = std::filesystem::temp_directory_path() / ("gorge-window-tap-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "0.5 tap Canvas/PlayButton\n";
    GameWindow game({"--scene", "tests/sim_probe", "--input", script.string()}, {"Canvas/RenderDemoHud.clicks"});
    ASSERT_TRUE(game.open()) << game.log();
    EXPECT_TRUE(game.waitFor(clicked)) << game.log();
    std::filesystem::remove(script);
}

}  // namespace
}  // namespace gorge::test
