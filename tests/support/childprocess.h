#pragma once
// Runs part of a test in a child process: there it may lower the largest file the process
// may write (the way a full disk refuses bytes, without root) or block for ever without
// taking the test program with it.
#include <QDir>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace jorvane::testing {

inline constexpr long long NoFileLimit = -1;

// Runs body in a forked child whose files may not grow beyond fileLimit bytes (SIGXFSZ
// ignored, so a write past the limit fails with an error) and which is stopped after
// seconds. Gives 1 when body returned true, 0 when it returned false, -1 when the child was
// stopped, crashed or threw.
inline int RunInChild(const std::function<bool()> &body, long long fileLimit = NoFileLimit,
                      unsigned seconds = 20)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        if (fileLimit >= 0) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(fileLimit);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(3);
        }
        alarm(seconds);
        int code = 3;
        try {
            code = body() ? 1 : 0;
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? WEXITSTATUS(status) : -1;
}

// Makes, in folder, what a reader of files must refuse at once, each named with suffix: a
// named pipe nobody writes to ("pipe"), a link to /dev/zero, which never ends ("zero"), and
// a folder ("folder"). Gives their paths.
inline QStringList MakeFilesToRefuse(const QString &folder, const QString &suffix)
{
    const QDir dir(folder);
    const QString pipe = dir.filePath(QStringLiteral("pipe") + suffix);
    const QString zero = dir.filePath(QStringLiteral("zero") + suffix);
    const QString sub = dir.filePath(QStringLiteral("folder") + suffix);
    mkfifo(QFile::encodeName(pipe).constData(), 0600);
    QFile::link(QStringLiteral("/dev/zero"), zero);
    dir.mkdir(sub);
    return {pipe, zero, sub};
}

} // namespace jorvane::testing
