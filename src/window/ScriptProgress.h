#pragma once

#include <QPointer>

#include <functional>

class QProgressDialog;
class QWidget;

// Shows how far a long script run is. Nothing shows for a run shorter than about half a second;
// after that a modal progress box counts passes and classes, updated at most every 50 ms so that
// it costs the run next to nothing.
class ScriptProgress
{
public:
    // Milliseconds on a clock that never goes back; tests set the time themselves.
    using Clock = std::function<qint64()>;
    static qint64 steadyMilliseconds();

    explicit ScriptProgress(QWidget* parent, Clock clock = steadyMilliseconds);
    ~ScriptProgress();

    void step(int pass, int classIndex, int classCount);
    // The run ended or a dialog is about to open.
    void finish();

    static constexpr int ShowAfterMs = 500;
    static constexpr int UpdateEveryMs = 50;

private:
    void update(int pass, int classIndex, int classCount);

    QWidget* parent_;
    Clock clock_;
    bool running_ = false;
    qint64 started_ = 0;
    qint64 lastUpdate_ = 0;
    // A child of `parent_`: whichever of the two goes first, the box is deleted once.
    QPointer<QProgressDialog> dialog_;
};
