/*
 * Runs code in a forked child and passes the text it returns back through a pipe. runUnprivileged
 * uses this with a prepare step that, only under root, drops the supplementary groups, then the
 * group, then the user, ending as nobody.
 */
#include "OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

std::string runUnprivileged(const std::function<std::string()>& action)
{
    // setgroups and setgid need root, so they must come before setuid gives root up.
    const auto text = runInChild(
        [] { return !runsAsRoot() || (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0); },
        action);
    return text.value_or("child could not become nobody");
}

std::optional<std::string> runInChild(const std::function<bool()>& prepare,
                                      const std::function<std::string()>& action)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (!prepare())
            ::_exit(2);
        const std::string text = action();
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[1024];
    // Reads to end of file, which comes when the child exits. The parent closed its own write end
    // first; otherwise the read would never end.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}
