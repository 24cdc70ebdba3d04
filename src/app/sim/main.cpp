// gorgeleap-sim: runs any scene headless as fast as it can, with scripted input, and reports.

#include <iostream>
#include <string>
#include <vector>

#include "app/sim/ComponentDoc.h"
#include "app/sim/PropsCommand.h"
#include "app/sim/SimArgs.h"
#include "app/sim/SimRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "platform/log.h"

// The first argument picks the mode, and what no branch takes goes to the simulation parser,
// including "components" followed by another word. The exit code is the chosen command's own
// result, or 2 for bad arguments.
int main(int argc, char** argv) {
    // Skips the program name; without arguments the list is empty, hence the size checks before
    // args[0].
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "props")
        return gorge::sim::runPropsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (args.size() == 1 && args[0] == "components") {
        // Set before the engine exists, so logging during set-up is covered too.
        gorge::Log::setQuiet(true);
        gorge::Engine engine;
        gorge::installModules(engine, gorge::RuntimeOptions{});
        gorge::sim::writeComponentDoc(std::cout);
        return 0;
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << gorge::sim::simUsage();
        return 0;
    }
    std::string error;
    auto options = gorge::sim::parseSimArgs(args, error);
    if (!options) {
        std::cerr << "gorgeleap-sim: " << error << "\n" << gorge::sim::simUsage();
        return 2;
    }
    return gorge::sim::runSim(*options);
}
