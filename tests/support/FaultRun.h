#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program in a child process, optionally with one system call made to fail for real by
// the preloaded fault shim (see FaultShim.cpp).
struct Fault
{
    QString call;     // "write", "fsync", "close" or "rename"; empty for no fault
    int nth = 1;      // which matching call fails, counted from 1
    int error = 0;    // errno, e.g. ENOSPC
    QString pathPart; // only calls on paths holding this text count
};

struct ChildResult
{
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QStringList injected; // one line per failure the shim injected: "<call> <errno> <path>"
};

ChildResult runChild(const QString& program, const QStringList& arguments,
                     const QString& workingFolder, const Fault& fault = {});

// The test executable itself as a child, asked to run one operation instead of its tests.
// Its main() answers through childOperation() (see below).
ChildResult runSelf(const QString& operation, const QString& workingFolder,
                    const Fault& fault = {});

// The same, run through `wrapper` (a command that runs the rest of its line, such as setpriv).
ChildResult runSelfThrough(const QStringList& wrapper, const QString& operation,
                           const QString& workingFolder, const Fault& fault = {});

// A user whom permission bits stop (root ignores them), in no group.
QStringList asNobody(const QStringList& groups = {});

// The operation a child run of the test executable was started for, or null in a normal run.
const char* childOperation();
