#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/Utf8.h"
#include "platform/log.h"

namespace gorge::Log {
namespace {
using Clock = std::chrono::steady_clock;
// A line seen again within this time counts as a repeat.
constexpr auto kQuietAfter = std::chrono::seconds(2);
// How often the counts of lines that keep repeating are written.
constexpr auto kSummaryEvery = std::chrono::seconds(10);
// Enough for a stage whose every component fails each frame.
constexpr size_t kRecentLines = 64;

struct Sink {
    std::mutex mutex;
    std::ofstream file;
    bool quiet = false;
    std::map<int, Listener> listeners;
    int nextId = 1;
    // A fault that repeats every step would flood the file and the terminal, often as a cycle of a
    // few lines (one per component that fails). A line written moments ago is counted instead of
    // written again; the counts go out as "LINE ... repeated N times" every little while, when the
    // line goes quiet, and when the log closes.
    struct Recent {
        LogLevel level;
        long repeats = 0;
        Clock::time_point lastSeen;
    };
    std::map<std::string, Recent> recent;
    Clock::time_point lastSummary = Clock::now();

    void emit(LogLevel level, const std::string& line) {
        if (!quiet || level == LogLevel::Error) std::fprintf(stderr, "%s\n", line.c_str());
        if (file.is_open()) file << line << '\n' << std::flush;
    }
    void summarise(const std::string& line, Recent& r) {
        if (r.repeats == 0) return;
        emit(r.level, line + " ... repeated " + std::to_string(r.repeats) + (r.repeats == 1 ? " time" : " times"));
        r.repeats = 0;
    }
    void summariseAll() {
        for (auto& [line, r] : recent) summarise(line, r);
        lastSummary = Clock::now();
    }
    // True when the line was written moments ago and is only counted now.
    bool fold(LogLevel level, const std::string& line) {
        Clock::time_point now = Clock::now();
        if (now - lastSummary >= kSummaryEvery) summariseAll();
        for (auto it = recent.begin(); it != recent.end();) {
            if (now - it->second.lastSeen < kQuietAfter) {
                ++it;
                continue;
            }
            summarise(it->first, it->second);
            it = recent.erase(it);
        }
        auto found = recent.find(line);
        if (found != recent.end() && found->second.level == level) {
            ++found->second.repeats;
            found->second.lastSeen = now;
            return true;
        }
        if (recent.size() < kRecentLines) recent[line] = Recent{level, 0, now};
        return false;
    }
    ~Sink() { summariseAll(); }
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
        if (!s.fold(level, line)) s.emit(level, line);
        listeners = s.listeners;
    }
    for (auto& [id, l] : listeners) l(level, tag, message);
}

void setFile(const std::string& path) {
    auto& s = sink();
    std::lock_guard lock(s.mutex);
    s.summariseAll();
    s.recent.clear();  // the new file starts with whatever comes next, in full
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
