// Every window and dialog of the program, walked under one fixed set of font files at one scale
// (CMakeLists.txt runs it under each): no caption cut or wider than its room, no text under
// another control, no two texts touching. Prints how many captions each window has.
#include "CaptionCheck.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "core/FolderLock.h"
#include "core/IoError.h"
#include "dialogs/Dialogs.h"
#include "dialogs/FormFont.h"
#include "dialogs/MessageBoxes.h"
#include "editor/OpenTemplateEditor.h"
#include "editor/TemplatePreview.h"
#include "model/DialogParams.h"
#include "window/ClassNamePrompt.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using OpenWindow = std::function<void(DialogParams&)>;
Q_DECLARE_METATYPE(OpenWindow)

namespace {

void copySampleInto(const QString& folder)
{
    QDirIterator files(QStringLiteral(SKILLWRIGHT_SAMPLE_DIR), QDir::Files);
    while (files.hasNext()) {
        const QString from = files.next();
        QFile::copy(from, folder + QLatin1Char('/') + files.fileName());
    }
}

// The font files this run may see, as CMakeLists.txt lists them.
QStringList listedFontFiles()
{
    return qEnvironmentVariable("CAPTION_FONT_FILES").split(u':');
}

// A family as the files name it: Qt adds the foundry where two files give one family.
QString withoutFoundry(const QString& family)
{
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

// Checks the window and fails the running test with every fault found in it.
void expectWholeCaptions(QWidget& window, const QString& name)
{
    CaptionCheck check;
    check.check(window);
    qInfo("%s: %d captions and %d box texts checked", qPrintable(name), check.captionsChecked(),
          check.boxTextsChecked());
    for (const QString& fault : check.faults())
        qWarning("%s: %s", qPrintable(name), qPrintable(fault));
    QVERIFY2(check.faults().isEmpty(), qPrintable(name)); // each listed above
    QVERIFY(check.captionsChecked() > 0);
}

// A modal window met by the driver: checked, then ended by `finish`.
ModalDriver::Step checkThen(const QString& name, std::function<void(QWidget*)> finish)
{
    return [name, finish](QWidget* window) {
        expectWholeCaptions(*window, name);
        finish(window);
    };
}

} // namespace

class TestCaptionsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyTheListedFilesAreSeen();
    void formFontIsTheExpectedFamily();
    void mainWindow();
    void dialogs_data();
    void dialogs();
    void templateEditorWithPreview_data();
    void templateEditorWithPreview();

private:
    std::unique_ptr<TempWorkspace> workspace_;
};

void TestCaptionsFit::initTestCase()
{
    workspace_ = std::make_unique<TempWorkspace>();
    copySampleInto(QDir::currentPath());
    QVERIFY(workspace_->exists("Classi.zek"));
    // The template editors open without the preview unless a test opens it.
    QVERIFY(!TemplatePreview::rememberedOpen());
}

void TestCaptionsFit::cleanupTestCase()
{
    workspace_.reset();
}

void TestCaptionsFit::formFontIsTheExpectedFamily()
{
    QWidget form;
    setFormFont(form);
    const QString family = QFontInfo(form.font()).family();
    qInfo("form font: %s", qPrintable(family));
    // Qt names the foundry after the family where two files give one family ("Nimbus Sans [UKWN]").
    QVERIFY2(family.startsWith(qEnvironmentVariable("EXPECT_FORM_FAMILY")), qPrintable(family));
}

// Every face Qt can draw with comes from a listed file, and every listed file is there: a face the
// machine has beside them would decide the captions' widths unseen.
void TestCaptionsFit::onlyTheListedFilesAreSeen()
{
    QStringList listed;
    QStringList families;
    for (const QString& file : listedFontFiles()) {
        const QRawFont face(file, 12);
        QVERIFY2(face.isValid(), qPrintable(file));
        listed << face.familyName() + QLatin1String(": ") + face.styleName();
        families << face.familyName();
    }
    QStringList seen;
    for (const QString& family : QFontDatabase::families()) {
        if (!families.contains(withoutFoundry(family))) {
            // Qt's generic names (Sans Serif, Monospace) stand for a listed face, not one of their
            // own.
            const QString drawnWith = QFontInfo(QFont(family)).family();
            QVERIFY2(families.contains(withoutFoundry(drawnWith)),
                     qPrintable(family + QLatin1String(", drawn with ") + drawnWith));
            continue;
        }
        for (const QString& style : QFontDatabase::styles(family))
            seen << withoutFoundry(family) + QLatin1String(": ") + style;
    }
    listed.sort();
    seen.sort();
    seen.removeDuplicates();
    QCOMPARE(seen, listed);
}

void TestCaptionsFit::mainWindow()
{
    DialogParams params;
    MainWindow window(params);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first class, with all its skill names, is shown once the window is first active.
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("ESkillName50"));
    QTRY_VERIFY(!name->text().isEmpty());
    expectWholeCaptions(window, QStringLiteral("main window"));
}

void TestCaptionsFit::dialogs_data()
{
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<QString>("closeWith");
    const auto message = [](QString text) {
        return OpenWindow([text](DialogParams&) { showPlainMessage(nullptr, text); });
    };
    for (TemplateSetIndex set : {SkillClassSet, TrigSet, PlotItemSet})
        QTest::addRow("template editor %s", TemplateSets[set].section)
            << OpenWindow([set](DialogParams& p) {
                   openTemplateEditor(set, p, nullptr, Bytes("Bard"), {});
               })
            << "BBCancel";
    QTest::newRow("help viewer") << OpenWindow([](DialogParams& p) {
        showHelpViewer(p, "enhelp.txt", nullptr);
    }) << "BBOk";
    QTest::newRow("script viewer") << OpenWindow([](DialogParams& p) {
        p.ViewerFile = "EditSkillClass2.zek";
        showScriptViewer(p, nullptr);
    }) << "BBOk";
    QTest::newRow("class name prompt")
        << OpenWindow([](DialogParams& p) { ClassNamePrompt(p).exec(); }) << "BitBtn2";
    QTest::newRow("about box") << OpenWindow([](DialogParams& p) { openAboutBox(p, nullptr); })
                               << "BitBtn1";
    QTest::newRow("resolution warning") << message(resolutionWarning(QSize(640, 480))) << "";
    QTest::newRow("folder in use") << message(QString::fromUtf8(FolderInUseWarning)) << "";
    QTest::newRow("error box") << OpenWindow([](DialogParams&) {
        showIoErrorBox(nullptr, EInOutError(2, "Classi.zek"));
    }) << "";
    QTest::newRow("information") << OpenWindow([](DialogParams&) {
        showInformationBox(nullptr, QStringLiteral("enhelp.txt changed while it was being read."));
    }) << "";
    QTest::newRow("delete all question")
        << OpenWindow([](DialogParams&) { askDeleteAllConfirmation(nullptr); }) << "";
    QTest::newRow("reload question") << OpenWindow([](DialogParams&) {
        askReloadQuestion(nullptr, QStringLiteral("BardGeneral.zek was changed elsewhere."));
    }) << "";
    QTest::newRow("overwrite question") << OpenWindow([](DialogParams&) {
        askOverwriteQuestion(nullptr, QStringLiteral("BardSkills.zek was changed elsewhere."));
    }) << "";
}

void TestCaptionsFit::dialogs()
{
    QFETCH(OpenWindow, open);
    QFETCH(QString, closeWith);
    const QByteArray button = closeWith.toLatin1();
    ModalDriver driver;
    driver.then(checkThen(QString::fromLatin1(QTest::currentDataTag()), [button](QWidget* w) {
        if (button.isEmpty())
            step::cancel(w);
        else
            step::clickButton(w, button.constData());
    }));
    DialogParams params;
    open(params);
    QCOMPARE(driver.stepsLeft(), 0);
    QCOMPARE(driver.unexpected(), 0);
}

void TestCaptionsFit::templateEditorWithPreview_data()
{
    QTest::addColumn<int>("set");
    for (TemplateSetIndex set : {SkillClassSet, TrigSet, PlotItemSet})
        QTest::addRow("%s", TemplateSets[set].section) << int(set);
}

void TestCaptionsFit::templateEditorWithPreview()
{
    QFETCH(int, set);
    const QString name = QStringLiteral("template editor %1 with the preview")
                             .arg(QLatin1String(TemplateSets[size_t(set)].section));
    ModalDriver driver;
    driver.then(checkThen(name, [](QWidget* w) {
        // The pane's choice is kept for the next opening: closed again for the other tests.
        w->findChild<QAction*>(QStringLiteral("PreviewToggle"))->setChecked(false);
        step::clickButton(w, "BBCancel");
    }));
    DialogParams params;
    QAction* toggle = nullptr;
    QTimer::singleShot(0, [&toggle] {
        // Opened before the driver's first look, as F6 would.
        auto* editor = QApplication::activeModalWidget();
        if (editor)
            toggle = editor->findChild<QAction*>(QStringLiteral("PreviewToggle"));
        if (toggle)
            toggle->setChecked(true);
    });
    openTemplateEditor(TemplateSetIndex(set), params, nullptr, Bytes("Bard"), {});
    QVERIFY(toggle);
    QCOMPARE(driver.stepsLeft(), 0);
    QCOMPARE(driver.unexpected(), 0);
}

// The font files a run may see, and the folders above them (fontconfig does not look into a
// folder it rejects), as fontconfig's accepted globs.
QString acceptedGlobs(const QStringList& files)
{
    QStringList accepted;
    for (const QString& file : files) {
        for (QString path = file; path.size() > 1; path = QFileInfo(path).path())
            if (!accepted.contains(path))
                accepted << path;
    }
    return QStringLiteral("<glob>") + accepted.join(QStringLiteral("</glob><glob>")) +
           QStringLiteral("</glob>");
}

// fontconfig reads its configuration when the application starts: the font files this run may
// see are set before that, in a configuration of its own with its own cache. Every glob is a whole
// path: fontconfig 2.15 takes one that does not start with a slash as relative to the working
// folder, so a bare "*" would reject nothing outside it.
int main(int argc, char** argv)
{
    QTemporaryDir fontConfig;
    const QStringList files = listedFontFiles();
    for (const QString& file : files) {
        if (!QFile::exists(file)) {
            fprintf(stderr, "missing font file %s (scripts/packages/test.txt installs it)\n",
                    qPrintable(file));
            return 1;
        }
    }
    const QString accepted = acceptedGlobs(files);
    QFile conf(fontConfig.filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write(
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
                       "<fontconfig><cachedir>%1</cachedir>"
                       "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                       "<selectfont><acceptfont>%2</acceptfont>"
                       "<rejectfont><glob>/*</glob></rejectfont></selectfont></fontconfig>\n")
            .arg(fontConfig.filePath(QStringLiteral("cache")), accepted)
            .toUtf8());
    conf.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));
    QApplication app(argc, argv);
    TestCaptionsFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captions_fit.moc"
