/*
 * Starts a private Xvfb and reads the display number the server writes to its stdout. It then
 * probes with XOpenDisplay until a client can connect. One 30-second deadline covers both waits.
 * On any failure it kills the server and throws, and when the number never arrives, the server's
 * captured stderr goes into the message.
 */
#include "VirtualDisplay.h"

#include "ChildProcess.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

VirtualDisplay::VirtualDisplay()
{
    dieWithTestProcess(server_);
    server_.setStandardInputFile(QProcess::nullDevice());
    // The server's messages go to a file, not a pipe that nobody drains.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("px9-xvfb-" + std::to_string(::getpid()) + ".log");
    server_.setStandardErrorFile(QString::fromStdString(log));
    // -displayfd 1: the server writes its display number to its stdout once
    // it accepts connections.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-noreset"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const auto deadline = Clock::now() + 30s;
    // The wait stops when a line is ready, when the deadline passes, or when the server has
    // already exited.
    while (!server_.canReadLine() && Clock::now() < deadline && server_.state() != QProcess::NotRunning)
        server_.waitForReadyRead(100);
    // The log is read before the check so that a failure message can include it, and the file is
    // removed on every path.
    std::ifstream logFile(log);
    const std::string messages{std::istreambuf_iterator<char>(logFile), {}};
    std::filesystem::remove(log);
    if (!server_.canReadLine()) {
        server_.kill();
        server_.waitForFinished(-1);
        throw std::runtime_error("Xvfb did not start: " + server_.errorString().toStdString() + "\n" + messages);
    }
    // For example, the output "99\n" is trimmed and becomes ":99".
    name_ = ":" + server_.readLine().trimmed().toStdString();

    // Ready when a client can connect.
    while (Clock::now() < deadline) {
        if (Display* probe = XOpenDisplay(name_.c_str())) {
            XCloseDisplay(probe);
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    server_.kill();
    server_.waitForFinished(-1);
    throw std::runtime_error("Xvfb on " + name_ + " does not answer");
}

VirtualDisplay::~VirtualDisplay()
{
    server_.terminate();
    // A polite terminate gets five seconds before the server is killed outright.
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(-1);
    }
}
