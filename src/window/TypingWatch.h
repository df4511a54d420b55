#pragma once

#include <QElapsedTimer>
#include <QObject>

// When the person last pressed a key anywhere in the program, so that a question nobody asked
// for (a file changed on disk) waits until the typing stops; and, while such a question is up, a
// guard that keeps the keys of a run of typing that was going on when it came up from answering
// it: a space meant for a field must not press its default button.
class TypingWatch : public QObject
{
    Q_OBJECT

public:
    explicit TypingWatch(QObject* parent = nullptr);
    ~TypingWatch() override;

    // Milliseconds still to wait for a pause of QuietMs since the last key press; 0 when there
    // has been one.
    int msUntilQuiet() const;

    // While one lives, key presses that come within PauseMs of the last one (or of its start)
    // are swallowed; the first key after such a pause is the person's answer, and from then on
    // keys pass as usual.
    class Guard
    {
    public:
        explicit Guard(TypingWatch& watch);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        TypingWatch& watch_;
    };

    static constexpr int QuietMs = 1000;
    static constexpr int PauseMs = 700;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool swallowed(QEvent* event);

    QElapsedTimer clock_;
    qint64 lastKeyMs_ = -QuietMs;
    int guards_ = 0;
    qint64 heldUntilMs_ = 0; // while guarded: presses before this are part of the run
};
