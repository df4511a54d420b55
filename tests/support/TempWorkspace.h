#pragma once

#include "core/Bytes.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh, empty folder that is the current folder for as long as the object lives, as the
// program works in its current folder. The previous current folder comes back afterwards.
class TempWorkspace
{
public:
    TempWorkspace();
    ~TempWorkspace();
    TempWorkspace(const TempWorkspace&) = delete;
    TempWorkspace& operator=(const TempWorkspace&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    // The absolute path of a name in the folder (names are UTF-8, as on disk).
    std::string filePath(const std::string& name) const;

    // Writes exactly these bytes; fails the running test when it cannot.
    void write(const std::string& name, BytesView bytes) const;
    // The file's bytes; empty when it does not exist.
    Bytes read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Every entry of the folder (hidden ones too), sorted, so a test sees stray temporary files.
    QStringList entries() const;

private:
    QTemporaryDir dir_;
    QString previous_;
};
