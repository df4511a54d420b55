/*
 * Plays back prepared answers to the questions of the code under test and keeps a record of what
 * was shown and asked. The test queues answers first; each question then goes through
 * `takeAnswer`, which uses up the front answer only if it is of the right kind. Calls land in one
 * list that `log` turns into lines, while error codes, viewer contents and progress passes are
 * kept in lists of their own.
 */
#include "FakeUserInterface.h"

#include "core/IoError.h"
#include "model/DialogParams.h"

#include <fstream>
#include <iterator>

void FakeUserInterface::answerPrompt(const Bytes& typedName)
{
    answers_.push_back({Kind::PromptClassName, true, typedName});
}

void FakeUserInterface::cancelPrompt()
{
    answers_.push_back({Kind::PromptClassName, false, {}});
}

void FakeUserInterface::answerConfirm(bool yes)
{
    answers_.push_back({Kind::ConfirmDeleteAll, yes, {}});
}

void FakeUserInterface::answerReload(bool reload)
{
    answers_.push_back({Kind::AskReload, reload, {}});
}

void FakeUserInterface::answerOverwrite(bool overwrite)
{
    answers_.push_back({Kind::AskOverwrite, overwrite, {}});
}

namespace {

Bytes questionName(FakeUserInterface::Kind kind)
{
    switch (kind) {
    case FakeUserInterface::Kind::ConfirmDeleteAll:
        return "confirm";
    case FakeUserInterface::Kind::AskReload:
        return "reload?";
    case FakeUserInterface::Kind::AskOverwrite:
        return "overwrite?";
    default:
        return "prompt";
    }
}

} // namespace

// A mismatch leaves the front answer in the queue. With a queued confirm and a reload question,
// the call is recorded as unexpected, the question gets No, and the confirm still waits, so
// `allAnswersUsed` stays false.
bool FakeUserInterface::takeAnswer(Kind kind, Answer& answer)
{
    if (answers_.empty() || answers_.front().kind != kind) {
        calls_.push_back({Kind::Unexpected, questionName(kind), false});
        return false;
    }
    answer = answers_.front();
    answers_.pop_front();
    return true;
}

void FakeUserInterface::showMessage(const Bytes& text)
{
    calls_.push_back({Kind::Message, text});
}

void FakeUserInterface::showIoError(const EInOutError& error)
{
    calls_.push_back({Kind::IoError, ioErrorMessage(error.ErrorCode)});
    // The record holds the text and this list the bare code. `clear` empties only the record, so
    // codes from before it remain here.
    errorCodes.push_back(error.ErrorCode);
}

bool FakeUserInterface::confirmDeleteAll()
{
    Answer answer;
    if (!takeAnswer(Kind::ConfirmDeleteAll, answer))
        return false;
    calls_.push_back({Kind::ConfirmDeleteAll, {}, answer.accept});
    return answer.accept;
}

bool FakeUserInterface::promptClassName(DialogParams& params)
{
    Answer answer;
    if (!takeAnswer(Kind::PromptClassName, answer))
        return false;
    calls_.push_back({Kind::PromptClassName, answer.name, answer.accept});
    // A cancelled prompt leaves the name in the parameters untouched.
    if (answer.accept)
        params.NewClassName = answer.name;
    return answer.accept;
}

bool FakeUserInterface::ask(Kind kind, const Bytes& question)
{
    Answer answer;
    if (!takeAnswer(kind, answer)) {
        // The last call is the unexpected entry `takeAnswer` has just added, so nothing may be
        // recorded in between. The log then reads "unexpected reload? " followed by the question.
        calls_.back().text += " " + question;
        return false;
    }
    calls_.push_back({kind, question, answer.accept});
    return answer.accept;
}

bool FakeUserInterface::askReload(const Bytes& question)
{
    return ask(Kind::AskReload, question);
}

bool FakeUserInterface::askOverwrite(const Bytes& question)
{
    return ask(Kind::AskOverwrite, question);
}

void FakeUserInterface::showViewer(DialogParams& params)
{
    calls_.push_back({Kind::Viewer, params.ViewerFile});
    // The file is read at once, since it may change or vanish later, and in binary mode to keep
    // its line ends. A file that cannot be opened adds an empty entry, so the entries stay in step
    // with the viewer calls.
    std::ifstream file(params.ViewerFile, std::ios::binary);
    viewerContent.emplace_back(std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>());
}

void FakeUserInterface::scriptProgress(int pass, int, int)
{
    // Progress stays out of the call record, so it never shows up in `log`.
    progressPasses.push_back(pass);
}

QStringList FakeUserInterface::log() const
{
    QStringList lines;
    for (const Call& call : calls_) {
        const QString text = QString::fromLatin1(call.text.data(), qsizetype(call.text.size()));
        // A new kind needs its own case here, otherwise its calls would leave no line in the log.
        switch (call.kind) {
        case Kind::Message:
            lines << QStringLiteral("message: ") + text;
            break;
        case Kind::IoError:
            lines << QStringLiteral("error: ") + text;
            break;
        case Kind::ConfirmDeleteAll:
            lines << (call.accepted ? QStringLiteral("confirm: yes")
                                    : QStringLiteral("confirm: no"));
            break;
        case Kind::PromptClassName:
            lines << (call.accepted ? QStringLiteral("prompt: ") + text
                                    : QStringLiteral("prompt cancelled"));
            break;
        case Kind::Viewer:
            lines << QStringLiteral("viewer: ") + text;
            break;
        case Kind::AskReload:
            lines << QStringLiteral("reload? ") + text +
                         (call.accepted ? QStringLiteral(": reload") : QStringLiteral(": ignore"));
            break;
        case Kind::AskOverwrite:
            lines << QStringLiteral("overwrite? ") + text +
                         (call.accepted ? QStringLiteral(": overwrite")
                                        : QStringLiteral(": cancel"));
            break;
        case Kind::Unexpected:
            lines << QStringLiteral("unexpected ") + text;
            break;
        }
    }
    return lines;
}
