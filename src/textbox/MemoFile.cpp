/*
 * Passes loading to the box, and saving to its document once loading is done.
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
    memo.document().save(path, target);
}
