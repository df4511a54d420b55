#pragma once

#include <QByteArray>
#include <QByteArrayList>

struct RawRun
{
    bool started = false;
    int exitCode = -1; // -1 when the program did not end by itself
    QByteArray out;
    QByteArray err;
};

// Runs a program in the current folder with arguments handed over as bytes, exactly as given:
// QProcess encodes its arguments as text, and bytes that are not UTF-8 would not survive it.
RawRun runWithRawArguments(const QByteArray& program, const QByteArrayList& arguments);
