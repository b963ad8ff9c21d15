#pragma once
// A private X server for the life of the object, so windowed paths run without a desktop.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace PlatformTest {

class PrivateXvfb {
public:
    /// Running() is false when no server could be started.
    explicit PrivateXvfb(const std::string& screen = "640x480x24")
    {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        const char* exe = nullptr;
        for (const char* c : candidates)
            if (access(c, X_OK) == 0)
                exe = c;
        if (!exe)
            return;
        // The server picks a free display itself and writes its number to the pipe, so test runs in parallel
        // never race for the same display number.
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {exe, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
        pid_t child = 0;
        const bool spawned = posix_spawn(&child, exe, nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
        close(fds[1]);
        if (spawned)
            pid = child;
        std::string number;
        pollfd reader{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (spawned && std::chrono::steady_clock::now() < deadline && poll(&reader, 1, 200) >= 0) {
            if (!(reader.revents & (POLLIN | POLLHUP)))
                continue;
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return;
        }
        display = ":" + number;
    }
    ~PrivateXvfb() { Stop(); }
    bool Running() const { return pid != 0; }
    const std::string& Display() const { return display; }
    /// Points SDL (in this process and the children it starts) at this server.
    void UseForSdl() const
    {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

private:
    void Stop()
    {
        if (pid) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }
    pid_t pid = 0;
    std::string display;
};

} // namespace PlatformTest
