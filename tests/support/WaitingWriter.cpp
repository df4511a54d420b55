/*
 * Parks a thread in a blocking write-only open of a FIFO, which lasts until a reader arrives, and
 * watches that thread through /proc.
 */
#include "WaitingWriter.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

WaitingWriter::WaitingWriter(std::string path) : path_(std::move(path))
{
    thread_ = std::thread([this] {
        task_ = static_cast<pid_t>(::syscall(SYS_gettid));
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        through_ = true;
        if (fd >= 0)
            ::close(fd);
    });
    for (int tries = 0; tries < 500 && !waiting(); ++tries)
        QTest::qWait(10);
}

WaitingWriter::~WaitingWriter()
{
    // A non-blocking read open needs no writer, and holding it until after the join lets a blocked
    // writer finish its open.
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_.join();
    if (reader >= 0)
        ::close(reader);
}

// In the open of the FIFO, as the kernel shows the thread's system call.
bool WaitingWriter::waiting() const
{
    QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(task_.load()));
    // The space stops a longer call number with the same first digits from matching.
    return task_ != 0 && !through_ && call.open(QIODevice::ReadOnly) &&
           call.readAll().startsWith(QByteArray::number(SYS_openat) + ' ');
}

bool WaitingWriter::letThrough() const
{
    QTest::qWait(300);
    return through_;
}
