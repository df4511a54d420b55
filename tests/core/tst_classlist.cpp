// The class box's order: letter case ignored, duplicates kept, a new name after its equals, and
// the selection following its entry.
#include "TestTypes.h"
#include "core/ClassList.h"

#include <QTest>

// Drives ClassList alone, without files or widgets. Each test builds its own lists and compares
// names() or the selection with the result.
class TestClassList : public QObject
{
    Q_OBJECT

private slots:
    void sortsIgnoringCase();
    void bulkInsertMatchesOneByOne_data();
    void bulkInsertMatchesOneByOne();
    void selectionFollowsItsEntry();
};

void TestClassList::sortsIgnoringCase()
{
    ClassList list;
    // "Mage" and "mage" are separate entries, and "bard" precedes "Bard2" because a name comes
    // before its longer forms.
    for (const char* name : {"ranger", "Mage", "bard", "Zealot", "mage", "Bard2", ""})
        list.insertSorted(name);
    QCOMPARE(list.names(),
             (std::vector<Bytes>{"", "bard", "Bard2", "Mage", "mage", "ranger", "Zealot"}));
}

void TestClassList::bulkInsertMatchesOneByOne_data()
{
    QTest::addColumn<std::vector<Bytes>>("first");
    QTest::addColumn<std::vector<Bytes>>("more");
    QTest::newRow("into empty") << std::vector<Bytes>{}
                                << std::vector<Bytes>{"Rogue", "bard", "Mage"};
    QTest::newRow("duplicates after equals")
        << std::vector<Bytes>{"Mage", "ranger"} << std::vector<Bytes>{"MAGE", "Ranger", "mage"};
    // \xC9 is an accented E and sorts as e, so the new name comes before "Elf": "ela" is less than
    // "elf".
    QTest::newRow("accented names")
        << std::vector<Bytes>{"Elf"} << std::vector<Bytes>{"\xC9lan", "Eve", "Zed"};
}

void TestClassList::bulkInsertMatchesOneByOne()
{
    QFETCH(std::vector<Bytes>, first);
    QFETCH(std::vector<Bytes>, more);
    ClassList single;
    ClassList bulk;
    for (const Bytes& name : first) {
        // Both lists start out identical; only the way the second batch goes in differs.
        single.insertSorted(name);
        bulk.insertSorted(name);
    }
    for (const Bytes& name : more)
        single.insertSorted(name);
    bulk.insertAllSorted(more);
    QCOMPARE(bulk.names(), single.names());
}

void TestClassList::selectionFollowsItsEntry()
{
    ClassList list;
    list.insertSorted("Mage");
    list.insertSorted("Rogue");
    list.select(1);
    // "Bard" moves "Rogue" from index 1 to 2, and "Aaron" then moves it to 3. Removing index 0
    // brings it back to 2.
    list.insertSorted("Bard");
    QCOMPARE(list.selectedName(), Bytes("Rogue"));
    list.insertAllSorted({"Aaron", "Zed"});
    QCOMPARE(list.selectedName(), Bytes("Rogue"));
    list.removeAt(0);
    QCOMPARE(list.selectedName(), Bytes("Rogue"));
    // Removing the selected entry clears the selection; it does not pass to a neighbour.
    list.removeAt(list.selectedIndex());
    QVERIFY(!list.hasSelection());
}

QTEST_GUILESS_MAIN(TestClassList)
#include "tst_classlist.moc"
