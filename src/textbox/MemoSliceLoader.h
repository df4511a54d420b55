#pragma once

#include <QObject>

#include <cstddef>
#include <functional>
#include <string>

class EInOutError;
class MemoDocument;
class QWidget;

// Reads a text file into a box's document: all at once, or the first part at once and the rest a
// slice per turn of the event loop while the box is shown, so a large file shows at once. A shown
// box draws its first frame with text before more is read.
class MemoSliceLoader : public QObject
{
    Q_OBJECT

public:
    // `box` is the widget that shows `document`; both outlive the loader.
    MemoSliceLoader(MemoDocument& document, const QWidget& box);

    // Appends a text file's lines, as MemoDocument::appendFile.
    bool appendFile(const std::string& path);
    // The same, but only the first part at once. A failure of the first part is raised; `failed`
    // is told of a later one.
    bool appendFileInSlices(const std::string& path,
                            std::function<void(const EInOutError&)> failed);
    // Reads the rest of a file loading in slices now.
    void finishLoading();
    // The box has drawn a frame.
    void framePainted();

signals:
    // Rows were read: the document's rows from `row` on are new.
    void rowsRead(qsizetype row);
    // A file loading in slices grew or shrank while it was read: the box holds what was read.
    void loadedFileChanged();

private:
    void loadSlice(std::size_t bytes);
    // Reads up to `bytes` more; a failure goes to failed_.
    void readOn(std::size_t bytes);
    void readNextSlice();

    MemoDocument& document_;
    const QWidget& box_;
    std::function<void(const EInOutError&)> failed_;
    bool painted_ = false;        // the box has drawn a frame
    bool readAfterPaint_ = false; // a slice of the file waits for the first frame
};
