#include "MemoSliceLoader.h"

#include "core/IoError.h"
#include "textdoc/MemoDocument.h"

#include <QTimer>
#include <QWidget>

namespace {

// What a box loading in slices reads at once before it is shown, and then per turn of the event
// loop: a screen's worth is in the first, and a slice keeps the box responsive.
constexpr std::size_t FirstSlice = std::size_t(64) << 10;
constexpr std::size_t Slice = std::size_t(16) << 20;
constexpr std::size_t Everything = static_cast<std::size_t>(-1);

} // namespace

MemoSliceLoader::MemoSliceLoader(MemoDocument& document, const QWidget& box)
    : document_(document), box_(box)
{
}

bool MemoSliceLoader::appendFile(const std::string& path)
{
    finishLoading();
    if (!document_.beginAppendFile(path))
        return false;
    loadSlice(Everything);
    return true;
}

bool MemoSliceLoader::appendFileInSlices(const std::string& path,
                                         std::function<void(const EInOutError&)> failed)
{
    finishLoading();
    if (!document_.beginAppendFile(path))
        return false;
    failed_ = std::move(failed);
    loadSlice(FirstSlice);
    return true;
}

void MemoSliceLoader::loadSlice(std::size_t bytes)
{
    const qsizetype lastRow = document_.rowCount() - 1;
    bool done = false;
    try {
        done = document_.continueAppendFile(bytes);
    } catch (const EInOutError&) {
        emit rowsRead(lastRow);
        throw;
    }
    emit rowsRead(lastRow);
    if (!done)
        QTimer::singleShot(0, this, [this] { readNextSlice(); });
    else if (document_.changedWhileAppending())
        // Told after the command that read the rest has finished, not in the middle of it.
        QTimer::singleShot(0, this, [this] { emit loadedFileChanged(); });
}

void MemoSliceLoader::readNextSlice()
{
    const bool hasText = document_.rowCount() > 1 || document_.rowLength(0) > 0;
    if (box_.isVisible() && !painted_ && hasText) {
        // The window is on its way to the screen: its first frame, with the text read so far,
        // comes before more is read. A first slice that ended inside the first line reads on.
        readAfterPaint_ = true;
        return;
    }
    readOn(Slice);
}

void MemoSliceLoader::readOn(std::size_t bytes)
{
    if (!document_.isAppending())
        return; // read to the end meanwhile
    try {
        loadSlice(bytes);
    } catch (const EInOutError& error) {
        if (failed_)
            failed_(error);
    }
}

void MemoSliceLoader::finishLoading()
{
    readOn(Everything);
}

void MemoSliceLoader::framePainted()
{
    painted_ = true;
    if (readAfterPaint_) {
        readAfterPaint_ = false;
        QTimer::singleShot(0, this, [this] { readNextSlice(); });
    }
}
