#pragma once
// A private X server for the life of the object, so windowed paths run without a desktop.
#include <chrono>
#include <csignal>
#include <filesystem>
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
        for (int n = 90 + getpid() % 40; n < 200 && !pid; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            display = ":" + std::to_string(n);
            const char* argv[] = {exe, display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
            pid_t child = 0;
            if (posix_spawn(&child, exe, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                return;
            pid = child;
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!std::filesystem::exists(socket)) {
                Stop();
                continue;
            }
        }
    }
    ~PrivateXvfb() { Stop(); }
    bool Running() const { return pid != 0; }
    const std::string& Display() const { return display; }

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
