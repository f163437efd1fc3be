// x_server.h -- an Xvfb of the test's own, for the windowed game on a real X server
#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Starts Xvfb on a free display number with one screen of the given geometry ("640x480x24");
// its pid, and display set to ":N"; -1 when none can be started.
inline pid_t startXServer(std::string& display, const char* screen = "640x480x24") {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        int none = ::open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        dup2(none, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen,
               static_cast<char*>(nullptr));
        _exit(121);
    }
    ::close(fds[1]);
    // The number and its newline come in two writes: the pipe stays open until the newline,
    // since Xvfb ends itself when it cannot write it.
    std::string number;
    char c = 0;
    for (;;) {
        ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty() || c != '\n') {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    display = ":" + number;
    return pid;
}
