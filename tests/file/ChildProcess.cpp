/*
 * Forks a child that takes on the requested limits, runs the body and writes the body's text into
 * a pipe. The parent reads the pipe to its end, reaps the child, and returns that text only when
 * the child exited with status 0. MessageOf turns a thrown program exception into its message, so
 * a body can return it.
 */
#include "ChildProcess.h"

#include "core/Errors.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

QString RunInChild(const ChildOptions& options, const std::function<QString()>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("child failed: pipe");
    const pid_t pid = fork();
    if (pid < 0)
        return QStringLiteral("child failed: fork");
    if (pid == 0) {
        close(fds[0]);
        int rc = 0;
        if (options.unprivileged && geteuid() == 0)
            rc |= setgid(65534) | setuid(65534);
        if (options.fileSizeLimit >= 0) {
            // Ignored so that a write over the limit returns an error instead of killing the
            // child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                               static_cast<rlim_t>(options.fileSizeLimit)};
            rc |= setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.timeLimit > 0)
            alarm(options.timeLimit);
        const QByteArray reply =
            rc == 0 ? body().toUtf8() : QByteArrayLiteral("child failed: limits");
        const ssize_t written = write(fds[1], reply.constData(), static_cast<size_t>(reply.size()));
        _exit(written == reply.size() ? 0 : 1);
    }
    close(fds[1]);
    QByteArray reply;
    char buffer[4096];
    ssize_t n;
    // Reads until end of file, which comes once the child's write end is closed when it exits.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        reply.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child failed: status %1").arg(status);
    return QString::fromUtf8(reply);
}

QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}
