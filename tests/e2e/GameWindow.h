#pragma once
// The game program in a real window on the test's X server, driven by real X input (xdotool):
// key presses and clicks travel the way a player's do (X server, SDL, the input module, the event
// system), and the game's own --trace tells the test what happened.
//
//   GameWindow game({"--scene", "level3_wind_road_candidate"}, {"Time.timeScale"});
//   ASSERT_TRUE(game.open()) << game.log();
//   game.key("Escape");
//   EXPECT_TRUE(game.waitFor([](const nlohmann::json& v) { return v["Time.timeScale"] == 0.0; }));
//   Vector2 accel = middleOf("level3_wind_road_candidate", "mobileControls/accel");
//   game.press(accel.x, accel.y); ... game.release();

#include <sys/types.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui.h"
#include "platform/math.h"

namespace gorge::test {

class GameWindow {
public:
    // Starts gorgeleap with `args`, tracing `watches` every `everySeconds`; waits for its window.
    GameWindow(const std::vector<std::string>& args, const std::vector<std::string>& watches, double everySeconds = 0.1);
    // Asks the game to close (SIGTERM, which SDL turns into a quit) and waits for it.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool open() const { return !window_.empty(); }
    // X key names: "Escape", "Up", "Left", "w", "space".
    void key(const std::string& xKey);
    void keyDown(const std::string& xKey);
    void keyUp(const std::string& xKey);
    // Window pixels, origin top left; the left mouse button.
    void click(float x, float y);
    void press(float x, float y);
    void release();

    // Waits (wall time) for a trace line whose values pass `test`; those values, or nullopt.
    std::optional<nlohmann::json> waitFor(const std::function<bool(const nlohmann::json& values)>& test,
                                          double seconds = 20);
    // The game's exit status once it ends by itself within `seconds`; -1 if it did not.
    int waitForExit(double seconds = 20);
    // What the game wrote to stdout and stderr so far, for failure messages.
    std::string log() const;

private:
    void xdotool(const std::string& arguments) const;

    std::string folder_, tracePath_, logPath_;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string window_;
    size_t traceRead_ = 0;
    int pointerLock_ = -1;  // held from a press to its release
};

// Where a UI object lands in a window of this size, from a headless load of the scene.
Rect layoutRect(const std::string& scene, const std::string& path, int width = 1280, int height = 720);
Vector2 middleOf(const std::string& scene, const std::string& path, int width = 1280, int height = 720);

}  // namespace gorge::test
