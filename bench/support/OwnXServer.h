#pragma once

#include <string>
#include <sys/types.h>

// An X server of a benchmark's own, started as the X server tests start theirs
// (tests/x11/x11_lib.sh): Xvfb picks a free display itself and reports its number
// once it accepts clients, and it never resets. Two servers that start or stop at
// the same time can take each other's socket file, so starting and stopping happen
// under the tests' lock file, and a benchmark can run beside the tests.
class OwnXServer {
public:
    static constexpr int kStartMs = 10000;  // for the lock and for the server together
    static constexpr int kStopMs = 5000;  // for the lock, and then for the server

    OwnXServer() = default;
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;
    ~OwnXServer() { stop(); }

    // The display name (":N"), or empty when no server answered within kStartMs.
    std::string start();
    // Ends the server, killing it when it has not ended within kStopMs.
    void stop();

private:
    pid_t m_pid = -1;
};
