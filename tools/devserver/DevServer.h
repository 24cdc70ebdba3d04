#pragma once
// gorgeleap-devserver: the game's services for development, on 127.0.0.1 only.
//   POST <settings path> (default /remote-config)  the remote settings: the settings file as
//        {"configs":{...}} (a flat file is wrapped), read again at every request
//   POST /KettleApi/directadinfo                   the house-ad record from its file, or a
//        built-in one whose pictures point at this server
//   GET  /img/<file>                               pictures from the pictures folder
// Every request is logged on stdout: method, path, status, bytes.

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gorge::devserver {

struct Options {
    int port = 8090;
    std::string settingsFile;   // empty: {"configs":{}}
    std::string settingsPath = "/remote-config";
    std::string houseAdFile;    // empty: the built-in record
    std::string picturesDir;    // empty: no pictures (the program uses the painted house-ad pictures)
    int delayMs = 0;            // wait this long before each answer (to try slow networks)
};

// nullopt with a message in `error` on bad arguments.
std::optional<Options> parseArgs(const std::vector<std::string>& args, std::string& error);
const char* usage();

// Sets the routes and the request log on `server`; `log` gets one line per request.
void configure(httplib::Server& server, const Options& options, std::function<void(const std::string&)> log);

// The settings document served for the file's text: the text itself when it holds a "configs"
// object, else the flat object wrapped in one. nullopt when the text is not a JSON object.
std::optional<std::string> settingsDocument(const std::string& fileText);

}  // namespace gorge::devserver
