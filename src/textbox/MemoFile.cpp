#include "MemoFile.h"

#include "MemoBox.h"

void LoadMemoFile(MemoBox& memo, const std::string& path)
{
    memo.appendFile(path);
}

void SaveMemoFile(MemoBox& memo, const std::string& path, SafeWriter::Target target)
{
    memo.finishLoading();
    memo.document().save(path, target);
}
