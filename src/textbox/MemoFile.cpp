/*
 * Loading goes straight to the box; saving writes through a SafeWriter and commits it last.
 */
#include "MemoFile.h"

#include "MemoBox.h"

void loadMemoFile(MemoBox& memo, const std::string& path)
{
    memo.appendFile(path);
}

void saveMemoFile(MemoBox& memo, const std::string& path, SafeWriter::Target target)
{
    memo.finishLoading();
    SafeWriter out(path, target);
    memo.document().write(out);
    out.commit();
}
