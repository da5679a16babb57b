/*
 * Runs a private cupsd under a temporary folder. It listens only on a local socket there, and
 * every queue sends its jobs to a shell backend that writes each job to that queue's folder. The
 * constructor lays out the folders, copies the system's helper programs, writes both configuration
 * files, starts cupsd through ChildProcess and waits until lpstat answers. command passes each
 * client tool the socket, both through -h and through CUPS_SERVER. Queues are numbered in the
 * order they are added, and the number names the queue's output folder. nextJob hands out those
 * files in job order, while jobs and jobsOnceEnded ask the scheduler over its socket.
 */
#include "PrintServer.h"

#include <cups/cups.h>

#include <algorithm>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Debian's cups-daemon: the scheduler and the helpers it runs (cups-exec
// starts every backend).
const fs::path cupsd = "/usr/sbin/cupsd";
// Copied whole into the private ServerBin, where cupsd looks for its helpers.
const fs::path debianDaemonFolder = "/usr/lib/cups/daemon";

// The only backend. Its device URI is capture:FOLDER[?FAULT]; each job is
// written to FOLDER/job-ID (through a partial file renamed once complete).
// It holds a job it must not finish while cupsd lives, so that a killed
// cupsd leaves no backend behind.
const char* const captureBackend = R"(#!/bin/sh
# A printer of the tests' own: each job goes to a file in the URI's folder.
if [ $# -eq 0 ]; then
    echo 'direct capture "Unknown" "Test capture printer"'
    exit 0
fi
uri=${DEVICE_URI#capture:}
folder=${uri%%\?*}
fault=
case $uri in *\?*) fault=${uri#*\?} ;; esac
hold() {
    while kill -0 "$PPID" 2>/dev/null; do sleep 0.2; done
    exit 0
}
case $fault in
    stop)
        echo 'ERROR: The printer was stopped by the test' >&2
        exit 4 ;;
    reason=*)
        echo "STATE: +${fault#reason=}" >&2
        hold ;;
    hang)
        hold ;;
esac
part="$folder/.job-$1.part"
if [ $# -ge 6 ]; then cat -- "$6" >"$part"; else cat >"$part"; fi || exit 1
mv -- "$part" "$folder/job-$1"
)";

// Throws when the write fails. The mode is set after writing, so a 0700 script is complete when it
// becomes executable.
void writeFile(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644))
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    fs::permissions(path, mode);
}

// A missing file yields an empty string rather than an error, so log works before cupsd has
// created its logs.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path makeTempFolder()
{
    // Short: a local socket's path has room for 107 bytes only.
    std::string pattern = "/tmp/px9-cups-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temp folder for cupsd");
    return pattern;
}

// IPP job states from canceled upward (canceled, aborted, completed) are final; pending, held,
// processing and stopped are lower.
bool ended(int state)
{
    return state >= IPP_JSTATE_CANCELED;
}

} // namespace

PrintServer::PrintServer()
    : root_(makeTempFolder()), socket_(root_ / "cups.sock")
{
    if (!fs::exists(cupsd) || !fs::exists(debianDaemonFolder))
        throw std::runtime_error("cupsd is not installed (Debian packages cups-daemon and cups-client)");
    // Every folder the configuration names exists before cupsd starts; out holds each queue's
    // captured jobs.
    for (const char* folder : {"etc", "etc/ppd", "spool", "spool/tmp", "state", "state/certs", "cache", "log", "out"})
        fs::create_directories(root_ / folder);
    // 01770: the sticky bit plus full access for owner and group, none for others.
    fs::permissions(root_ / "spool/tmp", fs::perms(01770));
    makeServerBin();
    writeConfiguration();
    // -f keeps cupsd in the foreground under ChildProcess, so it dies with the test. Its stdout
    // and stderr share one log file.
    cupsd_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{cupsd.string(), "-f", "-c", (root_ / "etc/cupsd.conf").string(), "-s",
                                 (root_ / "etc/cups-files.conf").string()},
        Environment{}, root_ / "log/cupsd.out", root_ / "log/cupsd.out");
    // The constructor returns only once cupsd answers; otherwise it throws with the log.
    waitUntilAnswering();
}

PrintServer::~PrintServer()
{
    // Jobs cancelled first, so that cupsd waits for their backends to end
    // (it does not on SIGTERM, and they would linger as zombies).
    if (cupsd_ && cupsd_->running()) {
        command({"cancel", "-a"});
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // Leaves the loop once lpstat -o lists no job or after five seconds, whichever comes
        // first.
        while (!command({"lpstat", "-o"}).out.empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        ::kill(pid_t(cupsd_->pid()), SIGTERM);
        cupsd_->waitForExit(10s);
    }
    cupsd_.reset();
    std::error_code ignored;
    // Errors are ignored, so the destructor never throws.
    fs::remove_all(root_, ignored);
}

void PrintServer::makeServerBin()
{
    const fs::path bin = root_ / "serverbin";
    fs::create_directories(bin / "backend");
    fs::create_directories(bin / "filter");
    // Recursive copy of the system's daemon helpers, including the one that starts every backend.
    fs::copy(debianDaemonFolder, bin / "daemon", fs::copy_options::recursive);
    // Executable by its owner only: a root cupsd then runs it as root, so it
    // can write into this folder; any other cupsd runs it as its own user.
    writeFile(bin / "backend/capture", captureBackend, fs::perms(0700));
}

void PrintServer::writeConfiguration()
{
    const std::string root = root_.string();
    std::ostringstream files;
    files << "ServerRoot " << root << "/etc\n"
          << "ServerBin " << root << "/serverbin\n"
          << "RequestRoot " << root << "/spool\n"
          << "TempDir " << root << "/spool/tmp\n"
          << "StateDir " << root << "/state\n"
          << "CacheDir " << root << "/cache\n"
          << "ErrorLog " << root << "/log/error_log\n"
          << "AccessLog " << root << "/log/access_log\n"
          << "PageLog " << root << "/log/page_log\n"
          << "Printcap " << root << "/state/printcap\n"
          << "FileDevice No\n"
          << "CreateSelfSignedCerts no\n";
    if (::getuid() == 0)
        files << "SystemGroup root\n";
    writeFile(root_ / "etc/cups-files.conf", files.str());

    std::ostringstream server;
    // Listening on a socket path only, so no network port is opened.
    server << "Listen " << socket_.string() << "\n"
           << "LogLevel debug\n"
           << "Browsing No\n"
           << "BrowseLocalProtocols none\n"
           << "DefaultShared No\n"
           << "WebInterface No\n"
           << "DefaultAuthType None\n"
           << "PreserveJobHistory Yes\n"
           << "PreserveJobFiles No\n"
           << "MaxJobTime 0\n"
           << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           << "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    writeFile(root_ / "etc/cupsd.conf", server.str());
}

void PrintServer::waitUntilAnswering()
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        // A cupsd that has ended fails at once, with how it ended and its log, instead of waiting
        // out the 20 s.
        if (!cupsd_->running())
            throw std::runtime_error("cupsd ended (" + cupsd_->describeEnd() + "):\n" + log());
        // The socket file can exist before cupsd answers on it, so lpstat -r must also succeed.
        if (fs::exists(socket_) && command({"lpstat", "-r"}).succeeded())
            return;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("cupsd does not answer on " + socket_.string() + ":\n" + log());
}

Environment PrintServer::environment() const
{
    return {{"CUPS_SERVER", socket_.string()}};
}

void PrintServer::useInThisProcess() const
{
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    // Both the variable and cupsSetServer: libcups calls in this process use the private server,
    // and so do programs it starts with the system environment.
    cupsSetServer(socket_.c_str());
}

CommandResult PrintServer::command(std::vector<std::string> argv) const
{
    // The socket goes right after the program name: {"lpstat", "-o"} becomes {"lpstat", "-h",
    // SOCKET, "-o"}. Each command may run 20 s before it is killed.
    argv.insert(argv.begin() + 1, {"-h", socket_.string()});
    return runCommand(argv, environment(), 20s);
}

std::string PrintServer::log() const
{
    return readFile(root_ / "log/cupsd.out") + readFile(root_ / "log/error_log");
}

fs::path PrintServer::outputOf(const std::string& queue) const
{
    // Throws logic_error for a name that was never added.
    const auto number = queueNumbers_.find(queue);
    if (number == queueNumbers_.end())
        throw std::logic_error("no queue " + queue);
    return root_ / "out" / std::to_string(number->second);
}

void PrintServer::addQueue(const std::string& name, QueueFault fault, const std::string& reason)
{
    // Numbers count up from 1 in the order of adding, so the first queue writes to out/1 and the
    // second to out/2.
    const int number = int(queueNumbers_.size()) + 1;
    queueNumbers_[name] = number;
    const fs::path output = outputOf(name);
    fs::create_directories(output);
    std::string uri = "capture:" + output.string();
    // The fault follows ? in the URI, where the backend script reads it, e.g.
    // capture:ROOT/out/1?hang.
    switch (fault) {
    case QueueFault::None: break;
    case QueueFault::Stops: uri += "?stop"; break;
    case QueueFault::Reason: uri += "?reason=" + reason; break;
    case QueueFault::Hangs: uri += "?hang"; break;
    }
    // -E enables the new queue so it accepts and prints jobs.
    const CommandResult added = command({"lpadmin", "-p", name, "-E", "-v", uri});
    if (!added.succeeded())
        throw std::runtime_error("lpadmin cannot add " + name + ": " + added.out + "\n" + log());
}

void PrintServer::stopQueue(const std::string& name, const std::string& why)
{
    // -r gives the reason recorded for the stopped queue.
    const CommandResult stopped = command({"cupsdisable", "-r", why, name});
    if (!stopped.succeeded())
        throw std::runtime_error("cupsdisable " + name + ": " + stopped.out);
}

void PrintServer::startQueue(const std::string& name)
{
    const CommandResult started = command({"cupsenable", name});
    if (!started.succeeded())
        throw std::runtime_error("cupsenable " + name + ": " + started.out);
}

int PrintServer::jobsWritten(const std::string& queue) const
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(outputOf(queue)))
        count += entry.path().filename().string().rfind("job-", 0) == 0;
    return count;
}

std::optional<std::string> PrintServer::nextJob(const std::string& queue, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Job numbers grow; the files in the order of their numbers.
        std::map<int, fs::path> written;
        for (const auto& entry : fs::directory_iterator(outputOf(queue))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("job-", 0) == 0)
                written[std::atoi(name.c_str() + 4)] = entry.path();
        }
        // taken_ counts the jobs already returned for each queue. The next one is at that index in
        // number order: files job-3 and job-5 with taken 1 give job-5.
        int& taken = taken_[queue];
        if (int(written.size()) > taken) {
            auto job = written.begin();
            std::advance(job, taken);
            ++taken;
            return readFile(job->second);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<QueueJob> PrintServer::jobs(const std::string& queue) const
{
    std::vector<QueueJob> list;
    // Connects over the local socket (AF_LOCAL), without encryption, in blocking mode, with a 5000
    // ms timeout.
    http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http)
        throw std::runtime_error("cannot reach cupsd at " + socket_.string());
    cups_job_t* found = nullptr;
    // Asks for all jobs, finished ones included, which the configuration keeps with
    // PreserveJobHistory.
    const int count = cupsGetJobs2(http, &found, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        list.push_back({found[i].id, int(found[i].state), ippEnumString("job-state", found[i].state)});
    cupsFreeJobs(count, found);
    httpClose(http);
    // Sorted by job id.
    std::sort(list.begin(), list.end(), [](const QueueJob& a, const QueueJob& b) { return a.id < b.id; });
    return list;
}

std::vector<QueueJob> PrintServer::jobsOnceEnded(const std::string& queue, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        std::vector<QueueJob> list = jobs(queue);
        // An empty list counts as all ended.
        const bool allEnded = std::all_of(list.begin(), list.end(), [](const QueueJob& job) { return ended(job.state); });
        // On time-out the list is returned as it stands, so callers must check the states
        // themselves.
        if (allEnded || std::chrono::steady_clock::now() >= deadline)
            return list;
        std::this_thread::sleep_for(50ms);
    }
}
