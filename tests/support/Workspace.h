#pragma once

#include <map>
#include <string>

// A small class workspace written byte by byte, and snapshots of a folder's files, shared by the
// reliability tests and their driver.
namespace workspace {

// File name -> bytes. Folders read "<dir>", links "<link to target>"; other kinds of file and
// files over 64 MiB are described by mode, device and size instead of read.
using Snapshot = std::map<std::string, std::string>;

// Three classes (Archer, Mage, Warrior), skill names, the nine templates, an old script and a
// help file, all in the current folder.
void writeSample();

// The bytes of a text file holding `lines`, each ended by CR LF.
std::string textFile(std::initializer_list<const char*> lines);

// Writes `bytes` to `path` in the current folder, replacing it.
void put(const std::string& path, const std::string& bytes);

// Every entry of `folder` (not recursive).
Snapshot take(const std::string& folder = ".");

// A snapshot kept in a file, for a process that checks another's.
void save(const Snapshot& files, const std::string& path);
Snapshot load(const std::string& path);

// Whether a name is one of the safe writer's temporary files ("<file>.<pid>-<hex>-<n>.tmp").
bool isTemporaryName(const std::string& name);

} // namespace workspace
