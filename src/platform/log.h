#pragma once
// The one log sink: stderr plus a file in the data folder, UTF-8 throughout. A line repeated
// back to back is written once, then "... repeated N times"; listeners still get every line.
// Tags name the subsystem ("SceneLoader", "Physics"); the game's own debug lines use Debug().

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace gorge {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view tag, std::string_view message);
inline void Info(std::string_view tag, std::string_view m) { Write(LogLevel::Info, tag, m); }
inline void Warn(std::string_view tag, std::string_view m) { Write(LogLevel::Warning, tag, m); }
inline void Error(std::string_view tag, std::string_view m) { Write(LogLevel::Error, tag, m); }
// A plain game debug line, written as given.
inline void Debug(std::string_view m) { Write(LogLevel::Debug, "", m); }

// Also write every line to this file (appending); empty closes it.
void setFile(const std::string& path);
// Silence stderr (the file and listeners still get every line); for benchmarks.
void setQuiet(bool quiet);

using Listener = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
// Returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);

// "{}" placeholders filled in order by operator<<.
template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
    std::ostringstream out;
    size_t pos = 0;
    auto one = [&](const auto& a) {
        size_t at = fmt.find("{}", pos);
        if (at == std::string_view::npos) return;
        out << fmt.substr(pos, at - pos) << a;
        pos = at + 2;
    };
    (one(args), ...);
    out << fmt.substr(pos);
    return out.str();
}
}  // namespace Log

}  // namespace gorge
