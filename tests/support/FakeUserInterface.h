#pragma once

#include "model/UserInterface.h"

#include <QStringList>
#include <deque>
#include <vector>

// Stands for the person at the keyboard: records every call in order and answers the questions
// from a queue the test fills beforehand. A question with no matching answer queued is recorded
// as unexpected and answered No / Cancel, so the test's log comparison shows it.
class FakeUserInterface : public UserInterface
{
public:
    enum class Kind
    {
        Message,
        IoError,
        ConfirmDeleteAll,
        PromptClassName,
        Viewer,
        AskReload,
        AskOverwrite,
        Unexpected
    };
    struct Call
    {
        Kind kind;
        Bytes text; // the message, the error box's text, the typed name, the viewer's file
        bool accepted = true; // the answer to a question: Yes / OK
    };

    // Queued answers, used in order.
    void answerPrompt(const Bytes& typedName); // OK with this text in the edit box
    void cancelPrompt();
    void answerConfirm(bool yes);
    void answerReload(bool reload);       // Reload, or Ignore
    void answerOverwrite(bool overwrite); // Overwrite, or Cancel
    bool allAnswersUsed() const { return answers_.empty(); }

    const std::vector<Call>& calls() const { return calls_; }
    // The calls as readable lines ("message: No", "error: File not found.", "confirm: yes",
    // "prompt: Mage", "prompt cancelled", "viewer: roravad_tmp.txt", "reload? <question>: reload"
    // or ": ignore", "overwrite? <question>: overwrite" or ": cancel"), for one comparison.
    QStringList log() const;
    void clear() { calls_.clear(); }

    std::vector<int> errorCodes;      // ErrorCode of every error box, in order
    std::vector<Bytes> viewerContent; // the bytes of ViewerFile when each viewer opened
    std::vector<int> progressPasses;  // pass of every progress report, in order
    int heldChangesReadyCalls = 0;    // times the model said a held-back change may be offered

    void showMessage(const Bytes& text) override;
    void showIoError(const EInOutError& error) override;
    bool confirmDeleteAll() override;
    bool promptClassName(DialogParams& params) override;
    void showViewer(DialogParams& params) override;
    void scriptProgress(int pass, int classIndex, int classCount) override;
    bool askReload(const Bytes& question) override;
    bool askOverwrite(const Bytes& question) override;
    void heldChangesReady() override { ++heldChangesReadyCalls; }

private:
    struct Answer
    {
        Kind kind;
        bool accept;
        Bytes name;
    };
    bool takeAnswer(Kind kind, Answer& answer);
    bool ask(Kind kind, const Bytes& question);

    std::deque<Answer> answers_;
    std::vector<Call> calls_;
};
