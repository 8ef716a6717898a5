#pragma once
// Runs the built game with arguments and collects what it prints (stdout and stderr).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kdtest {

struct RunResult {
    int code;  // the exit code, or -1 when it did not exit normally
    std::string output;
};

inline RunResult RunProgram(const std::string& args) {
    std::string cmd = std::string(KD_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace kdtest
