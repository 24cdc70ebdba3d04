#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/Utf8.h"
#include "platform/log.h"

namespace gorge::Log {
namespace {
struct Sink {
    std::mutex mutex;
    std::ofstream file;
    bool quiet = false;
    std::map<int, Listener> listeners;
    int nextId = 1;
    // A fault that repeats every step would flood the file and the terminal: a line the same as
    // the one before is counted, and the count is written when another line comes or the log closes.
    bool hasLast = false;
    std::string lastLine;
    LogLevel lastLevel = LogLevel::Debug;
    long repeats = 0;

    void emit(LogLevel level, const std::string& line) {
        if (!quiet || level == LogLevel::Error) std::fprintf(stderr, "%s\n", line.c_str());
        if (file.is_open()) file << line << '\n' << std::flush;
    }
    void flushRepeats() {
        if (repeats == 0) return;
        emit(lastLevel, "... repeated " + std::to_string(repeats) + (repeats == 1 ? " time" : " times"));
        repeats = 0;
    }
    ~Sink() { flushRepeats(); }
};
Sink& sink() {
    static Sink s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}
}  // namespace

void Write(LogLevel level, std::string_view tag, std::string_view message) {
    // Messages quote files, scripts and answers from the network: the log stays UTF-8 all the same.
    const std::string safeTag = ReplaceInvalidUtf8(tag), safeMessage = ReplaceInvalidUtf8(message);
    tag = safeTag;
    message = safeMessage;
    auto& s = sink();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        std::string line;
        if (level == LogLevel::Debug && tag.empty()) {
            line = std::string(message);
        } else {
            line = std::string(levelName(level)) + " " + std::string(tag) + ": " + std::string(message);
        }
        if (s.hasLast && line == s.lastLine && level == s.lastLevel) {
            ++s.repeats;
        } else {
            s.flushRepeats();
            s.emit(level, line);
            s.lastLine = std::move(line);
            s.lastLevel = level;
            s.hasLast = true;
        }
        listeners = s.listeners;
    }
    for (auto& [id, l] : listeners) l(level, tag, message);
}

void setFile(const std::string& path) {
    auto& s = sink();
    std::lock_guard lock(s.mutex);
    s.flushRepeats();
    s.hasLast = false;  // the new file starts with whatever comes next, in full
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void setQuiet(bool quiet) {
    std::lock_guard lock(sink().mutex);
    sink().quiet = quiet;
}

int AddListener(Listener listener) {
    auto& s = sink();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void RemoveListener(int id) {
    std::lock_guard lock(sink().mutex);
    sink().listeners.erase(id);
}

}  // namespace gorge::Log
