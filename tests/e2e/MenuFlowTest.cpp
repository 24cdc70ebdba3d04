// The game from its first frame, in the window: it opens on the menu, a tile starts stage 1, the
// won stage leads through the rewarded stand-in to stage 2, and the exit popup quits.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/GameWindow.h"
#include "platform/resources.h"
#include "support/HttpTestServer.h"

namespace gorge::test {
namespace {

namespace fs = std::filesystem;

// Assets that put the game's services on a local server answering with these settings.
class LocalServices {
public:
    explicit LocalServices(const std::string& settings) {
        server->Post("/config", [settings](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"configs":)" + settings + "}", "application/json");
        });
        server.start();
        folder = (fs::temp_directory_path() / ("gorge-flow-" + std::to_string(::getpid()))).string();
        fs::create_directories(folder + "/config");
        nlohmann::json d = nlohmann::json::parse(*Resources::ReadText("config/deployment.json"));
        d["remote_config_url"] = server.url("/config");
        d["house_ad_api_base"] = server.url("");
        std::ofstream(folder + "/config/deployment.json") << d.dump();
    }
    ~LocalServices() { fs::remove_all(folder); }
    LocalServer server;
    std::string folder;
};

std::string property(const GameWindow& game, const std::string& key) {
    std::string command = std::string(GORGELEAP_SIM_EXE) + " props get " + key + " --data-dir " + game.dataDir() + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool value(const nlohmann::json& v, const char* key, const nlohmann::json& wanted) { return v.contains(key) && v[key] == wanted; }

// The menu has built its tiles: the first one is open.
const char* const kTileOne = "ImageStage1/ClickHandler.isLock";
bool menuBuilt(const nlohmann::json& v) { return value(v, kTileOne, false); }

TEST(MenuFlow, EscapeOpensTheExitPopupAndQuitClosesTheGame) {
    LocalServices services(R"({"adtype":1})");
    GameWindow game({"--assets", services.folder}, {"Menu/MainMenu/ExitPopupPanelWrapper.active", kTileOne});
    ASSERT_TRUE(game.open()) << game.log();
    ASSERT_TRUE(game.waitFor(menuBuilt)) << game.log();
    game.key("Escape");
    ASSERT_TRUE(game.waitFor([](const nlohmann::json& v) { return value(v, "Menu/MainMenu/ExitPopupPanelWrapper.active", true); }))
        << game.log();
    Vector2 quit = middleOf("menu", "Menu/MainMenu/ExitPopupPanelWrapper/ExitPanel/BTN_QUIT");
    game.click(quit.x, quit.y);
    EXPECT_EQ(game.waitForExit(), 0) << game.log();
}

// The menu draws with the UI's program alone: the others are built when a frame first needs them
// (a program compiled is memory the driver keeps), and the one built is kept for the next launch.
TEST(MenuFlow, TheMenuBuildsOnlyTheUisProgramAndKeepsIt) {
    LocalServices services(R"({"adtype":1})");
    GameWindow game({"--assets", services.folder}, {kTileOne});
    ASSERT_TRUE(game.open()) << game.log();
    ASSERT_TRUE(game.waitFor(menuBuilt)) << game.log();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the tiles' pictures drawn by then
    int kept = 0;
    for (const auto& e : fs::directory_iterator(game.dataDir() + "/shaders"))
        if (e.path().extension() == ".glprog") ++kept;
    EXPECT_EQ(kept, 1) << game.log();
}

TEST(MenuFlow, AWonStageLeadsThroughTheRewardedAdToStageTwo) {
    // Winning needs the goal's own component in the stage kit's goal.
    if (Resources::ReadText("prefabs/goal.json").value_or("").find("SuccessFireCracker") == std::string::npos)
        GTEST_SKIP() << "the goal prefab has no SuccessFireCracker yet";
    LocalServices services(R"({"adtype":1,"next_ad_type":"admob","banneradtype":"none"})");
    // The goal of stage 1, from its scene: the bike is put into it rather than ridden there.
    nlohmann::json stage = nlohmann::json::parse(*Resources::ReadText("scenes/level3_wind_road_candidate.json"));
    nlohmann::json goal;
    for (auto& o : stage["objects"])
        if (o["name"] == "goal") goal = o["position"];
    ASSERT_TRUE(goal.is_array());
    auto script = fs::path(services.folder) / "flow.txt";
    // The script's clock starts with the game, not with the stage: a slow machine may still be on the
    // menu at the first teleport, so it comes again (in the won stage it changes nothing).
    std::ofstream out(script);
    for (int at : {12, 30})
        out << at << " set rigid_bike/Transform.position " << goal[0].get<float>() << " " << goal[1].get<float>() + 1 << " "
            << goal[2].get<float>() << "\n";
    out.close();
    const char* popup = "mobileControls/PopupPanelWrapper.active";
    GameWindow game({"--assets", services.folder, "--input", script.string()}, {popup, kTileOne});
    ASSERT_TRUE(game.open()) << game.log();
    ASSERT_TRUE(game.waitFor(menuBuilt)) << game.log();
    Vector2 tile = middleOf("menu", "Menu/MainMenu/Tiles/ImageStage1");
    game.click(tile.x, tile.y);
    // The stage is running once its start-up has hidden the popup (a trace taken between the load
    // and that start-up sees it still switched on); then the goal opens it.
    ASSERT_TRUE(game.waitFor([&](const nlohmann::json& v) { return value(v, popup, false); }, 60)) << game.log();
    ASSERT_TRUE(game.waitFor([&](const nlohmann::json& v) { return value(v, popup, true); }, 60)) << game.log();
    Vector2 next = middleOf("level3_wind_road_candidate", "mobileControls/PopupPanelWrapper/Popup_Panel/BTN_NEXT_STAGE");
    // The stand-in video plays to its end; its reward loads stage 2, whose popup starts hidden. A tap
    // before the rewarded ad has loaded only asks for it, so the player taps again, as people do.
    bool moved = false;
    for (int tap = 0; tap < 4 && !moved; ++tap) {
        game.click(next.x, next.y);
        moved = game.waitFor([&](const nlohmann::json& v) { return value(v, popup, false); }, 20).has_value();
    }
    ASSERT_TRUE(moved) << game.log();
    EXPECT_EQ(property(game, "curr_stage"), "2");
    EXPECT_EQ(property(game, "curr_last_stage"), "2");
}

}  // namespace
}  // namespace gorge::test
