#include "e2e/GameWindow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace gorge::test {

namespace fs = std::filesystem;

namespace {
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    return out;
}
}  // namespace

GameWindow::GameWindow(const std::vector<std::string>& args, const std::vector<std::string>& watches, double everySeconds) {
    static int counter = 0;
    folder_ = (fs::temp_directory_path() / ("gorge-window-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
    fs::create_directories(folder_);
    tracePath_ = folder_ + "/trace.jsonl";
    logPath_ = folder_ + "/game.log";
    std::vector<std::string> argv{GORGELEAP_GAME_EXE};
    for (const std::string& a : args) argv.push_back(a);
    argv.insert(argv.end(), {"--trace", tracePath_, "--every", std::to_string(everySeconds)});
    for (const std::string& w : watches) argv.insert(argv.end(), {"--watch", w});

    pid_ = fork();
    if (pid_ == 0) {
        int out = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        // SDL and Mesa leave allocations at exit that the leak checker cannot attribute.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);  // the player's progress stays out of it
        std::vector<char*> cargs;
        for (std::string& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    // --sync waits for the window to be mapped; the timeout keeps a game that never opens one
    // from hanging the test.
    std::string found = run("timeout 30 xdotool search --sync --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null");
    window_ = found.substr(0, found.find('\n'));
    if (open()) xdotool("windowfocus --sync " + window_);
}

GameWindow::~GameWindow() {
    if (pointerLock_ >= 0) release();
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGTERM);
        if (waitForExit(20) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void GameWindow::xdotool(const std::string& arguments) const {
    int rc = std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(rc, 0) << "xdotool " << arguments;
}

void GameWindow::key(const std::string& xKey) { xdotool("key --window " + window_ + " " + xKey); }
void GameWindow::keyDown(const std::string& xKey) { xdotool("keydown --window " + window_ + " " + xKey); }
void GameWindow::keyUp(const std::string& xKey) { xdotool("keyup --window " + window_ + " " + xKey); }

void GameWindow::click(float x, float y) {
    press(x, y);
    // A finger's tap, not an instant: the press is seen for a few frames before the release.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    release();
}

// ctest runs several window tests on one X server and there is one pointer: a press holds a lock
// until its release, and raises this window so that no other one stacked on top takes the click.
// (SDL ignores button events sent to a window directly, so the pointer has to be the real one.)
void GameWindow::press(float x, float y) {
    if (pointerLock_ < 0) {
        pointerLock_ = ::open((fs::temp_directory_path() / "gorgeleap-e2e-pointer.lock").c_str(), O_RDWR | O_CREAT, 0666);
        if (pointerLock_ >= 0) flock(pointerLock_, LOCK_EX);
    }
    xdotool("windowraise " + window_);
    xdotool("mousemove --window " + window_ + " " + std::to_string(static_cast<int>(x)) + " " +
            std::to_string(static_cast<int>(y)) + " mousedown 1");
}

void GameWindow::release() {
    xdotool("mouseup 1");
    if (pointerLock_ >= 0) close(pointerLock_);  // closing lets go of the lock
    pointerLock_ = -1;
}

std::optional<nlohmann::json> GameWindow::waitFor(const std::function<bool(const nlohmann::json&)>& test, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        std::ifstream in(tracePath_);
        in.seekg(static_cast<std::streamoff>(traceRead_));
        for (std::string line; std::getline(in, line);) {
            if (in.eof()) break;  // half written: read it again next time
            traceRead_ += line.size() + 1;
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            if (!parsed.is_discarded() && test(parsed["values"])) return parsed["values"];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until && waitForExit(0) < 0);
    return std::nullopt;
}

int GameWindow::waitForExit(double seconds) {
    if (status_ >= 0) return status_;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string GameWindow::log() const {
    std::ifstream in(logPath_);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Rect layoutRect(const std::string& scene, const std::string& path, int width, int height) {
    Log::setQuiet(true);
    Engine engine;
    RuntimeOptions o;
    o.width = width;
    o.height = height;
    installModules(engine, o);
    EXPECT_TRUE(engine.loadSceneNow(scene));
    Ref<GameObject> go = GameObject::Find(path);
    Ref<RectTransform> rect = go ? go->GetComponent<RectTransform>() : Ref<RectTransform>();
    EXPECT_TRUE(rect) << path << " is not a UI object in " << scene;
    Rect r = rect ? rect->screenRect() : Rect();
    Log::setQuiet(false);
    return r;
}

Vector2 middleOf(const std::string& scene, const std::string& path, int width, int height) {
    Rect r = layoutRect(scene, path, width, height);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace gorge::test
