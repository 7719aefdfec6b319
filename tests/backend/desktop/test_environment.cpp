/*
 * Sets up what the desktop tests need around them, a display and a sound configuration, and hands
 * it on through environment variables. Both public functions work inside the initialiser of a
 * local static, so the first call does the work and later calls return the stored result, a failed
 * display start included. Exit handlers undo it through the two variables at namespace scope.
 */
#include "test_environment.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace sw::testing {
namespace {

std::filesystem::path soundFolder;

// The error code keeps a failed removal from throwing out of an exit handler, which would end the
// process with std::terminate.
void RemoveSoundFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(soundFolder, ignored);
}

constexpr int kStartTimeoutMs = 15000;

pid_t server = -1;

// Runs twice after a failed start, at once and again at exit; resetting the pid makes the second
// call do nothing.
void StopServer() {
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }
}

// Xvfb picks a free display number itself and writes it to the pipe once it listens.
bool StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const std::string writeEnd = std::to_string(fds[1]);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // process.
        _exit(127);
    }
    // While the parent held its own write end, a dead Xvfb would never show as end of file and the
    // read below would wait out the timeout.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return false;
    }
    server = child;
    std::atexit(&StopServer);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    // The timeout applies to each byte, not to the whole reply. A reply of "99" and a newline sets
    // DISPLAY to ":99".
    while (poll(&wait, 1, kStartTimeoutMs) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        StopServer();
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

}  // namespace

bool EnsureDisplay() {
    static const bool ready = [] {
        const char* display = std::getenv("DISPLAY");
        return (display != nullptr && display[0] != '\0') || StartXvfb();
    }();
    return ready;
}

std::string WaveAudioFile() {
    static const std::string path = [] {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("snipwire-sound-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        soundFolder = folder;
        std::atexit(&RemoveSoundFolder);
        const std::string wave = (folder / "out.wav").string();
        const std::string config = (folder / "alsoft.conf").string();
        // Mono 16-bit at a low rate keeps the file small and easy to read back.
        std::ofstream(config) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\n"
                                 "frequency=22050\n[wave]\nfile="
                              << wave << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        return wave;
    }();
    return path;
}

}  // namespace sw::testing
