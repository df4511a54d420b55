#pragma once

#include "TempWorkspace.h"
#include "core/Bytes.h"

#include <QRandomGenerator>

#include <string>
#include <vector>

// Random class workspaces for differential checks: what two ways of producing the script give
// must agree on any of them. Everything the run reads varies: classes with general files of any
// length, skills files short, long or missing (the run then repeats the previous class's entries),
// any selection, skill names with odd bytes, and templates with known keys in any case, per-skill
// keys in every part, unknown and empty keys, unclosed markers, lone LFs and byte 26.
namespace randomws {

// One template's bytes, as a file holds them (lines ended by CR LF, the last one maybe not).
Bytes templateFile(QRandomGenerator& random);

// Writes a whole workspace into the folder and returns its class names as listed.
std::vector<Bytes> write(const TempWorkspace& ws, QRandomGenerator& random);

// The nine template file names, set by set.
std::vector<std::string> templateFileNames();

} // namespace randomws
