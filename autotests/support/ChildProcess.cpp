/*
 * Starts test programs through QProcess, each tied to the test process by a parent-death signal
 * that is set between fork and exec. dieWithTestProcess prepares any QProcess before it starts: it
 * gives the child this process's environment plus the extra variables, and it installs the child
 * modifier. ChildProcess runs a long-lived program whose output goes to files and which is killed
 * when the object is destroyed. runCommand runs a short command to its end and collects stdout and
 * stderr together. The state queries poll QProcess with zero-timeout waits, because no event loop
 * delivers its finished signal.
 */
#include "ChildProcess.h"

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QStringList arguments(const std::vector<std::string>& argv)
{
    QStringList list;
    // Skips argv[0], which names the program itself: {"/bin/echo", "a", "b"} gives ["a", "b"].
    for (auto arg = argv.begin() + 1; arg != argv.end(); ++arg)
        list << QString::fromStdString(*arg);
    return list;
}

} // namespace

void dieWithTestProcess(QProcess& process, const Environment& extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // insert overwrites, so an extra key replaces a variable of the same name in this process's
    // environment.
    for (const auto& [key, value] : extra)
        environment.insert(QString::fromStdString(key), QString::fromStdString(value));
    process.setProcessEnvironment(environment);
    // Runs in the child between fork and exec. A parent that died before
    // prctl took effect is caught by the check that follows.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If this process died before prctl ran, the child has already been reparented and would
        // never get the signal, so it exits with 127 instead of running unwatched.
        if (::getppid() != parent)
            ::_exit(127);
        // The test ignores SIGPIPE; the programs it starts begin as usual.
        ::signal(SIGPIPE, SIG_DFL);
    });
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& extra,
                           const std::filesystem::path& stdoutPath, const std::filesystem::path& stderrPath)
{
    dieWithTestProcess(process_, extra);
    process_.setStandardInputFile(QProcess::nullDevice());
    // An empty path sends the stream to the null device rather than to a pipe that nobody reads.
    process_.setStandardOutputFile(stdoutPath.empty() ? QProcess::nullDevice() : QString::fromStdString(stdoutPath));
    process_.setStandardErrorFile(stderrPath.empty() ? QProcess::nullDevice() : QString::fromStdString(stderrPath));
    process_.start(QString::fromStdString(argv.front()), arguments(argv));
    // On failure the constructor throws with QProcess's error text, so no object exists without a
    // started program.
    if (!process_.waitForStarted())
        throw std::runtime_error("cannot start " + argv.front() + ": " + process_.errorString().toStdString());
    // Kept so that pid() still answers after the program ends, when QProcess reports 0.
    pid_ = process_.processId();
}

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::running()
{
    // Without an event loop QProcess learns of the end only while it waits.
    return process_.state() != QProcess::NotRunning && !process_.waitForFinished(0);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    // Returns true at once if the program had already ended.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(int(timeout.count()));
}

bool ChildProcess::exitedWith(int status)
{
    // A crash never counts, even when the exit code matches.
    return !running() && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == status;
}

std::string ChildProcess::describeEnd()
{
    if (running())
        return "still running";
    if (process_.exitStatus() == QProcess::CrashExit)
        return "killed by signal " + std::to_string(process_.exitCode());
    return "exited with status " + std::to_string(process_.exitCode());
}

void ChildProcess::kill()
{
    // Does nothing once the program has ended, so the destructor after an explicit kill or a
    // normal exit does no more.
    if (!running())
        return;
    process_.kill();
    // Waits without limit, so the child is reaped before kill returns.
    process_.waitForFinished(-1);
}

CommandResult runCommand(const std::vector<std::string>& argv, const Environment& extra,
                         std::chrono::milliseconds timeout)
{
    QProcess process;
    dieWithTestProcess(process, extra);
    // With merged channels, out holds stdout and stderr interleaved as they were read.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(argv.front()), arguments(argv));
    CommandResult result;
    // On a start failure status stays empty and out carries the reason, so succeeded() is false.
    if (!process.waitForStarted()) {
        result.out = "cannot start " + argv.front() + ": " + process.errorString().toStdString();
        return result;
    }
    // An overrun command is killed and reaped; status stays empty, but out still gets whatever it
    // wrote before.
    if (!process.waitForFinished(int(timeout.count()))) {
        process.kill();
        process.waitForFinished(-1);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.status = process.exitCode();
    }
    result.out = process.readAll().toStdString();
    return result;
}
