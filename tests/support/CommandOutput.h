#pragma once
// Runs a shell command and keeps what it writes to stdout, for tests that drive the real programs.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace gorge::test {

struct CommandOutput {
    int status = -1;  // the exit code, or -1 when the command did not exit normally
    std::string out;
};

inline CommandOutput RunCommand(const std::string& command) {
    CommandOutput r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace gorge::test
