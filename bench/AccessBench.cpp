// skillwright-bench-access: what a screen reader costs the text viewer, for scripts/bench,
// measured in-process on the offscreen platform, for one file in the current folder.
//
//   skillwright-bench-access FILE
//       the file in the text viewer, the caret in the middle of its text; prints, in seconds
//       (median of 21): the questions a reader asks after each caret move (the caret, the count,
//       the line and the word at the caret, the caret's place on screen), then the box's value;
//       then the peak resident set in kB
#include "dialogs/TextViewer.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

double medianSeconds(const std::function<void()>& work)
{
    std::vector<double> seconds;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        seconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    std::nth_element(seconds.begin(), seconds.begin() + 10, seconds.end());
    return seconds[10];
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The questions a screen reader asks when the caret has moved, as it reads the line out.
void askAfterCaretMove(QAccessibleTextInterface& text)
{
    int start = 0;
    int end = 0;
    const int caret = text.cursorPosition();
    text.characterCount();
    text.textAtOffset(caret, QAccessible::LineBoundary, &start, &end);
    text.textAtOffset(caret, QAccessible::WordBoundary, &start, &end);
    text.characterRect(caret);
    text.selectionCount();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skillwright-bench-access FILE\n");
        return 2;
    }
    QApplication app(argc, argv);
    DialogParams params;
    params.ViewerFile = argv[1];
    TextViewer viewer(params);
    viewer.show();
    QApplication::processEvents();
    MemoBox& box = *viewer.findChild<MemoBox*>(QStringLiteral("Memo1"));
    box.finishLoading(); // the questions are about the whole text
    const MemoDocument& document = box.document();
    box.setCursorPosition(document.positionAt(document.characterCount() / 2));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&box);
    QAccessibleTextInterface* text = access ? access->textInterface() : nullptr;
    if (!text) {
        std::fprintf(stderr, "skillwright-bench-access: the box has no text interface\n");
        return 1;
    }
    const double questions = medianSeconds([&] { askAfterCaretMove(*text); });
    const double value = medianSeconds([&] { access->text(QAccessible::Value); });
    std::printf("%.6f %.6f %ld\n", questions, value, peakKb());
    return 0;
}
