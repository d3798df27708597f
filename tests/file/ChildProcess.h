#pragma once
// Runs a piece of a test in a forked child process: under limits that must not touch the test
// itself (a small file-size limit) or as an unprivileged user (root reads and writes anything).

#include <QString>
#include <functional>

struct ChildOptions {
    long fileSizeLimit = -1;   // bytes; RLIMIT_FSIZE with SIGXFSZ ignored, so writes fail
    bool unprivileged = false; // run as "nobody" when the test runs as root
    unsigned timeLimit = 0;    // seconds; SIGALRM ends a child that takes longer
};

// Returns what `body` returned, passed back through a pipe; "child failed: ..." when the child
// did not end normally.
QString RunInChild(const ChildOptions& options, const std::function<QString()>& body);

// What a body returns: the message of the program's exception it caught, or "no error".
QString MessageOf(const std::function<void()>& action);
