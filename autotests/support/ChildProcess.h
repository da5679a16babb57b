// ChildProcess: a program that a test starts, on QProcess. It gets this
// process's environment plus the variables given, no input, and its stdout
// and stderr go to files (or nowhere). It is killed when the test process
// dies (parent-death signal), so a test killed on its time-out leaves
// nothing behind, and when this object goes.
//
//   ChildProcess program({"/path/to/program", "arg"}, {{"DISPLAY", ":5"}}, "out.log", "err.log");
//   program.waitForExit(20s);         // true once it has ended
//   program.exitedWith(0);            // ended normally with status 0
//   program.describeEnd();            // "exited with status 1", "killed by signal 9", "still running"
//
// runCommand runs a short command to its end and returns its exit status and
// output; dieWithTestProcess ties any QProcess to the test process the same way.
#pragma once

#include <QProcess>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// Variables set for a child on top of this process's own environment.
using Environment = std::map<std::string, std::string>;

// Before process starts: its child is sent SIGKILL when this process ends,
// and its environment is this process's plus extra.
void dieWithTestProcess(QProcess& process, const Environment& extra = {});

class ChildProcess {
public:
    // stdoutPath / stderrPath empty: the stream is discarded. Throws
    // std::runtime_error when the program cannot be started.
    explicit ChildProcess(const std::vector<std::string>& argv, const Environment& extra = {},
                          const std::filesystem::path& stdoutPath = {},
                          const std::filesystem::path& stderrPath = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    qint64 pid() const { return pid_; }
    bool running();
    bool waitForExit(std::chrono::milliseconds timeout);
    bool exitedWith(int status);  // ended normally (no signal) with this status
    std::string describeEnd();
    void kill();

private:
    QProcess process_;
    qint64 pid_ = 0;
};

struct CommandResult {
    std::optional<int> status;  // exit status; empty when it died of a signal or overran
    std::string out;            // stdout and stderr together
    bool succeeded() const { return status == 0; }
};

// Runs a short command to its end; one that overruns timeout is killed.
CommandResult runCommand(const std::vector<std::string>& argv, const Environment& extra = {},
                         std::chrono::milliseconds timeout = 10s);
