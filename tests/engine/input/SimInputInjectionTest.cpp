// Scripted sim input reaches the game through the input module's injector.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace gorge {

// Copies what the game would read from input into fields the sim can watch.
class InputProbe : public Behaviour {
public:
    // Overwritten every Update, so the value left at the end is that of the last frame.
    float vertical = 0;
    // A key release is true for one frame only; counting keeps it visible at the end of the run,
    // where a plain flag would have been overwritten.
    int escapeReleases = 0;
    bool wHeld = false;
    float mouseX = 0;
    void Update() override {
        vertical = Input::GetAxis("Vertical");
        wHeld = Input::GetKey("W");
        if (Input::GetKeyUp("Escape")) ++escapeReleases;
        mouseX = Input::mousePosition().x;
    }
};

GORGE_COMPONENT(InputProbe) {
    // The watch paths below use these strings, as in "probe/InputProbe.vertical", so a renamed
    // field must be renamed there too.
    t.Field("vertical", &InputProbe::vertical);
    t.Field("escapeReleases", &InputProbe::escapeReleases);
    t.Field("wHeld", &InputProbe::wHeld);
    t.Field("mouseX", &InputProbe::mouseX);
}

namespace {

TEST(SimInput, ScriptedKeysAndPointersDriveTheInputModule) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("gorge_sim_input_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // sim reads it.
    std::ofstream(dir / "scenes" / "probe.json") << R"({"objects": [{"name": "probe", "components": [{"type": "InputProbe"}]}]})";
    // Escape goes down and up at the same moment, so a tap shorter than a frame must still count
    // as one release.
    std::ofstream(dir / "input.txt") << "0.5 key down W\n"
                                        "0.6 key down Escape\n0.6 key up Escape\n"
                                        "0.7 pointer move 321 40\n";
    std::string oldGenerated = Resources::generatedDir();
    Resources::setGeneratedDir(dir.string());

    sim::SimOptions o;
    o.scene = "probe";
    o.seconds = 1.0;
    o.dt = 0.02;
    o.inputFile = (dir / "input.txt").string();
    o.reportFile = (dir / "report.json").string();
    o.watches = {"probe/InputProbe.vertical", "probe/InputProbe.wHeld", "probe/InputProbe.escapeReleases",
                 "probe/InputProbe.mouseX"};
    Log::setQuiet(true);
    int status = sim::runSim(o);
    Log::setQuiet(false);
    // The directory and the log's quiet flag are put back before the ASSERT, which leaves the test
    // at once on failure and would otherwise pass them on to later tests.
    Resources::setGeneratedDir(oldGenerated);
    ASSERT_EQ(status, 0);

    auto report = nlohmann::json::parse(std::ifstream(dir / "report.json"));
    // The report is already parsed into memory, so the files can go before the checks.
    fs::remove_all(dir);
    const auto& w = report["watched"];
    EXPECT_EQ(w["probe/InputProbe.wHeld"], true);
    // Held from the frame after 0.5 s: 25 frames of 0.02 s at 3 per second reach 1.
    EXPECT_FLOAT_EQ(w["probe/InputProbe.vertical"].get<float>(), 1.0f);
    EXPECT_EQ(w["probe/InputProbe.escapeReleases"], 1);
    EXPECT_FLOAT_EQ(w["probe/InputProbe.mouseX"].get<float>(), 321.0f);
    EXPECT_EQ(report["errors"]["count"], 0);
}

}  // namespace
}  // namespace gorge
