// gorgeleap-devserver: local stand-ins for the remote-settings and house-ad services.

#include <csignal>
#include <iostream>

#include "devserver/DevServer.h"

namespace {
// A signal handler receives just the signal number, so it finds the server through this pointer,
// null until main sets it.
httplib::Server* running = nullptr;
void onSignal(int) {
    if (running) running->stop();
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Recognised as the first argument only; as a later option, parseArgs reports it as unknown.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << gorge::devserver::usage();
        return 0;
    }
    std::string error;
    auto options = gorge::devserver::parseArgs(args, error);
    if (!options) {
        std::cerr << "gorgeleap-devserver: " << error << "\n" << gorge::devserver::usage();
        return 2;
    }
    // The house-ad pictures that the build paints, so that the built-in record has pictures.
    if (options->picturesDir.empty()) options->picturesDir = GORGELEAP_HOUSE_AD_PICTURES;
    httplib::Server server;
    // Kept for the error message, because a failed bind leaves -1 in options->port.
    int wanted = options->port;
    if (options->port == 0) options->port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", options->port)) options->port = -1;
    if (options->port < 0) {
        std::cerr << "gorgeleap-devserver: cannot listen on 127.0.0.1:" << wanted << "\n";
        return 1;
    }
    // Must follow the bind: configure copies the options, and the house-ad route needs the real
    // port.
    gorge::devserver::configure(server, *options, [](const std::string& line) { std::cout << line << std::endl; });
    running = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "gorgeleap-devserver listening on http://127.0.0.1:" << options->port << std::endl;
    // Blocks until onSignal stops the server.
    server.listen_after_bind();
    return 0;
}
