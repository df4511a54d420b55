// The class list merge: another program's list with this window's own additions and removals
// applied, names counted with their duplicates.
#include "TestTypes.h"
#include "model/ClassListMerge.h"

#include <QTest>

#include <algorithm>

namespace {

using Names = std::vector<Bytes>;

// Takes its list by value, so sorting leaves the caller's list alone; duplicates stay, so
// comparing two sorted lists still compares how often a name occurs.
Names sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestClassListMerge : public QObject
{
    Q_OBJECT

private slots:
    void merge_data();
    void merge();
};

// Expected count of a name in each row: its count in theirs, plus mine minus base, and not below
// zero.
void TestClassListMerge::merge_data()
{
    QTest::addColumn<Names>("base");
    QTest::addColumn<Names>("mine");
    QTest::addColumn<Names>("theirs");
    QTest::addColumn<Names>("merged");
    const Names bardMage{"Bard", "Mage"};
    QTest::newRow("they added, I added")
        << bardMage << Names{"Bard", "Mage", "Yew"} << Names{"Bard", "Mage", "Zed"}
        << Names{"Bard", "Mage", "Yew", "Zed"};
    QTest::newRow("they removed what I kept")
        << bardMage << bardMage << Names{"Mage"} << Names{"Mage"};
    QTest::newRow("I removed, they added")
        << bardMage << Names{"Mage"} << Names{"Bard", "Mage", "Zed"} << Names{"Mage", "Zed"};
    // My removal of Bard finds none left in theirs, so it takes nothing away and Mage stays.
    QTest::newRow("both removed the same name")
        << bardMage << Names{"Mage"} << Names{"Mage"} << Names{"Mage"};
    // Bard: 2 in theirs + (2 in mine - 1 in base) = 3; equal additions add up instead of being
    // taken for one.
    QTest::newRow("I added a second Bard, they a third")
        << bardMage << Names{"Bard", "Bard", "Mage"} << Names{"Bard", "Bard", "Mage"}
        << Names{"Bard", "Bard", "Bard", "Mage"};
    QTest::newRow("I removed one of two Bards, they kept both")
        << Names{"Bard", "Bard"} << Names{"Bard"} << Names{"Bard", "Bard", "Zed"}
        << Names{"Bard", "Zed"};
    // Mine differs from base in order only, so theirs comes through unchanged.
    QTest::newRow("removed and added back: no change of mine")
        << bardMage << Names{"Mage", "Bard"} << Names{"Zed"} << Names{"Zed"};
    QTest::newRow("empty names count as names")
        << Names{""} << Names{"", ""} << Names{} << Names{""};
    QTest::newRow("they emptied the list, I added")
        << bardMage << Names{"Bard", "Mage", "Yew"} << Names{} << Names{"Yew"};
}

// Sorting both sides leaves the order of the merge result unchecked; a lost or extra duplicate
// still fails.
void TestClassListMerge::merge()
{
    QFETCH(Names, base);
    QFETCH(Names, mine);
    QFETCH(Names, theirs);
    QFETCH(Names, merged);
    QCOMPARE(sorted(mergeClassList(base, mine, theirs)), sorted(merged));
}

QTEST_GUILESS_MAIN(TestClassListMerge)
#include "tst_classlistmerge.moc"
