/*
 * Answers platform and language queries from the build target and the environment, and hands links
 * to an external opener. To open a link it finds the program first and then forks twice, so the
 * game waits only for a short-lived middle process and not for the opener. Quitting is passed as a
 * request to the current engine.
 */
#include "services/system/DesktopHost.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "platform/log.h"

namespace gorge {

namespace {
// Resolved before fork: the child may only make async-signal-safe calls, which rules out execvp's
// PATH search.
std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // "/a:/b" gives "/a", then "/b". With no colon left, substr has taken the rest and the
        // whole view is dropped, which ends the loop.
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
        // POSIX reads an empty PATH entry as the current directory; here it is skipped.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}
}  // namespace

RuntimePlatform DesktopHost::platform() const {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#else
    return RuntimePlatform::DesktopHost;
#endif
}

SystemLanguage DesktopHost::languageOfLocale(std::string_view locale) {
    // "de_DE@euro" gives "de"; a name with none of these marks is kept whole. The match below is
    // exact, so "C" ends as Unknown.
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    struct Entry {
        std::string_view code;
        SystemLanguage language;
    };
    static constexpr Entry table[] = {
        {"en", SystemLanguage::English}, {"ko", SystemLanguage::Korean},  {"ja", SystemLanguage::Japanese},
        {"zh", SystemLanguage::Chinese}, {"de", SystemLanguage::German},  {"fr", SystemLanguage::French},
        {"es", SystemLanguage::Spanish}, {"ru", SystemLanguage::Russian},
    };
    for (const Entry& e : table)
        if (e.code == code) return e.language;
    return SystemLanguage::Unknown;
}

// The first variable that is not empty decides, even if the table lacks its language: LC_ALL=C
// gives Unknown whatever LANG says.
SystemLanguage DesktopHost::language() const {
    // The variables in the order that decides the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return languageOfLocale(v);
    return SystemLanguage::Unknown;
}

bool DesktopHost::OpenURL(const std::string& url) {
    std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        Log::Warn("System", "xdg-open is not installed; cannot open " + url);
        return false;
    }
    // May fail: the opener then simply inherits the game's own input and output.
    int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const char* argv[] = {opener.c_str(), url.c_str(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        if (devnull >= 0) ::close(devnull);
        Log::Warn("System", "cannot start xdg-open");
        return false;
    }
    if (child == 0) {
        // The middle process exits at once so that the opener is adopted by init and never
        // lingers as a zombie of the game.
        if (::fork() != 0) ::_exit(0);
        ::setsid();
        // Descriptor 2 is left alone, so the opener's error messages go where the game's do.
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
        }
        ::syscall(SYS_close_range, 3u, ~0u, 0u);
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (devnull >= 0) ::close(devnull);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True means that the first fork worked; a failed exec in the detached process is not reported
    // back.
    return true;
}

void DesktopHost::Quit() {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->requestQuit();
        return;
    }
    Log::Warn("System", "quit asked for with no engine running");
}

}  // namespace gorge
