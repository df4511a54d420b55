// What a dialog's save could not keep (another user's file saved by root without the right to
// give files away) is said once, by the dialog that saved: the template editor's OK and the
// viewer's Save As, each through the real dialog and the real file layer.
#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "dialogs/Dialogs.h"
#include "editor/OpenTemplateEditor.h"
#include "model/DialogParams.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root without CAP_CHOWN in its effective set for the object's life: a save still replaces the
// file (root may write anything) but cannot give the new file its old owner.
class WithoutChown
{
public:
    WithoutChown()
    {
        ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(1u << CAP_CHOWN);
        ok_ = ok_ && ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutChown()
    {
        if (ok_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    bool ok() const { return ok_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

// Another user's file with these bytes.
void writeOthers(const TempWorkspace& folder, const std::string& name, const Bytes& bytes)
{
    folder.write(name, bytes);
    QVERIFY(::chown(folder.filePath(name).c_str(), 4242, 4242) == 0);
}

uid_t ownerOf(const TempWorkspace& folder, const std::string& name)
{
    struct stat status
    {
    };
    return ::stat(folder.filePath(name).c_str(), &status) == 0 ? status.st_uid : 1;
}

// The message boxes met that say a file was written without something of the old one.
QStringList warningsIn(const ModalDriver& person)
{
    return person.seenWithText().filter(QStringLiteral(" was written, but "));
}

} // namespace

class TestDialogSaveWarnings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void templateEditorOkSaysItOnce();
    void viewerSaveAsSaysItOnce();
};

void TestDialogSaveWarnings::init()
{
    if (::geteuid() != 0)
        QSKIP("needs root: another user's file, and root's right to give files away dropped");
}

void TestDialogSaveWarnings::templateEditorOkSaysItOnce()
{
    TempWorkspace folder;
    folder.write("EditSkillClass1.zek", "head\r\n");
    writeOthers(folder, "EditSkillClass2.zek", "entry\r\n");
    folder.write("EditSkillClass3.zek", "tail\r\n");
    QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0755) == 0);
    DialogParams params;
    ModalDriver person;
    person.then([](QWidget* window) { step::clickButton(window, "BBOk"); }).then(step::ok);

    const WithoutChown lowered;
    QVERIFY(lowered.ok());
    QVERIFY(openTemplateEditor(TemplateSetIndex(0), params, nullptr, {}, [] { return true; }));

    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(person.unexpected(), 0);
    const QStringList warnings = warningsIn(person);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(QStringLiteral("QMessageBox: EditSkillClass2.zek was written, "
                                                   "but its owner and group could not be kept: ")),
             qPrintable(warnings[0]));
    QCOMPARE(person.seen(), (QStringList{"TemplateEditor", "QMessageBox"}));
    // Written all the same, and now root's: what the message is about.
    QCOMPARE(folder.read("EditSkillClass2.zek"), Bytes("entry\r\n"));
    QCOMPARE(ownerOf(folder, "EditSkillClass2.zek"), uid_t(0));
}

void TestDialogSaveWarnings::viewerSaveAsSaysItOnce()
{
    TempWorkspace folder;
    folder.write("roravad_tmp.txt", "script\r\n");
    writeOthers(folder, "copy.txt", "old\r\n");
    QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0755) == 0);
    const QString copy = QDir::current().absoluteFilePath(QStringLiteral("copy.txt"));
    DialogParams params;
    params.ViewerFile = "roravad_tmp.txt";
    ModalDriver person;
    person.then([](QWidget* window) { step::clickButton(window, "BBSaveAs"); })
        .then(step::saveAs(copy))
        .then(step::answer(QMessageBox::YesRole)) // the file dialog: replace it?
        .then(step::ok);

    const WithoutChown lowered;
    QVERIFY(lowered.ok());
    showScriptViewer(params, nullptr);

    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(person.unexpected(), 0);
    const QStringList warnings = warningsIn(person);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].startsWith(QStringLiteral("QMessageBox: ") + copy +
                                    QStringLiteral(" was written, but its owner and group could "
                                                   "not be kept: ")),
             qPrintable(warnings[0]));
    QCOMPARE(folder.read("copy.txt"), Bytes("script\r\n"));
    // Nothing left for a later command to say again.
    QCOMPARE(person.seen(),
             (QStringList{"TextViewer", "QFileDialog", "QMessageBox", "QMessageBox"}));
}

QTEST_MAIN(TestDialogSaveWarnings)
#include "tst_dialog_save_warnings.moc"
