/*
 * Starts a child process with posix_spawn so that its arguments stay untouched bytes, waits for it
 * to end, and returns its exit code with all it wrote. Standard output and standard error are
 * redirected into two temporary files, which are read after the wait, so a large output cannot
 * block the child on a full pipe.
 */
#include "RawArgumentsRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

QByteArray contentOf(const QString& path)
{
    // A file that cannot be opened counts as empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

RawRun runWithRawArguments(const QByteArray& program, const QByteArrayList& arguments)
{
    // The two streams go to files outside the working folder, whose listing the tests check.
    QTemporaryDir captures;
    const QString outPath = captures.filePath(QStringLiteral("out"));
    const QString errPath = captures.filePath(QStringLiteral("err"));
    const QByteArray outFile = QFile::encodeName(outPath);
    const QByteArray errFile = QFile::encodeName(errPath);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.constData(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.constData(), O_WRONLY | O_CREAT, 0600);

    QByteArrayList held = arguments; // argv points into these
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (QByteArray& argument : held)
        argv.push_back(argument.data());
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);

    RawRun run;
    pid_t child = 0;
    // posix_spawn does not search PATH, so `program` has to be a path.
    run.started =
        posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!run.started)
        return run;
    int status = 0;
    // A signal can interrupt the wait before the child has ended; then the wait starts again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status, so exitCode keeps its -1.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.out = contentOf(outPath);
    run.err = contentOf(errPath);
    return run;
}
