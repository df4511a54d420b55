#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// Shows how far a long script run is. Nothing shows for a run shorter than about half a second;
// after that a modal progress box counts passes and classes, updated at most every 50 ms so that
// it costs the run next to nothing.
class ScriptProgress
{
public:
    explicit ScriptProgress(QWidget* parent);
    ~ScriptProgress();

    void step(int pass, int classIndex, int classCount);
    // The run ended or a dialog is about to open.
    void finish();

    static constexpr int ShowAfterMs = 500;
    static constexpr int UpdateEveryMs = 50;

private:
    void update(int pass, int classIndex, int classCount);

    QWidget* parent_;
    QElapsedTimer started_;
    qint64 lastUpdate_ = 0;
    // A child of `parent_`: whichever of the two goes first, the box is deleted once.
    QPointer<QProgressDialog> dialog_;
};
