/*
 * Checks the list of formula variables in memory and in the QKVAR table of a year file. The plain
 * tests cover lookup, equality and the defaults asked of the host. The tests on YearFileTest save
 * lists and load them back; m_nSoft and m_nNo say whose rows are meant, so they are set before
 * Save or Load.
 */
#include "YearFile.h"

#include "formula/QkVarList.h"

namespace {
QStringList names(const CQkVarList& list)
{
    QStringList out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.append(list.GetAt(i).m_strName);
    return out;
}
} // namespace

TEST(QkVarList, FindComparesNamesExactly)
{
    CQkVarList list;
    list.Add(CQkVar("#z", "1", CQkVar::TYPE_NUMBER, ""));
    list.Add(CQkVar("#z", "2", CQkVar::TYPE_NUMBER, ""));
    CQkVar var;
    EXPECT_FALSE(list.Find("#Z", var));
    // Add takes a second variable of the same name, and a search gives the first one added.
    ASSERT_TRUE(list.Find("#z", var));
    EXPECT_EQ(var.m_strExp, "1");
    EXPECT_EQ(list.IndexOf("#z"), 0);
    EXPECT_EQ(list.IndexOf("#q"), -1);
}

TEST(QkVarList, EqualityIsTheVariablesInOrder)
{
    CQkVarList a;
    a.m_nSoft = 3;
    a.Add(CQkVar("#a", "1", 4, "n"));
    a.Add(CQkVar("#b", "2", 4, "n"));
    CQkVarList b;
    b.Add(CQkVar("#b", "2", 4, "n"));
    b.Add(CQkVar("#a", "1", 4, "n"));
    EXPECT_NE(a, b);
    CQkVarList c = a;
    // The owner does not count in a comparison, while the order of the variables and the letter
    // case of a note do.
    c.m_nSoft = 0;
    EXPECT_EQ(a, c);
    c.SetAt(1, CQkVar("#b", "2", 4, "N"));
    EXPECT_NE(a, c);
    c.Clear();
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(c.m_nSoft, 0);
}

TEST_F(YearFileTest, VariablesSaveAndLoadPerOwner)
{
    CQkVarList defaults;
    defaults.m_nNo = 9;
    defaults.m_nThird = 4;
    defaults.SetDefaults();
    EXPECT_EQ(names(defaults), QStringList({"#z", "#y", "#y1"}));
    // With m_nSoft left as constructed, SetDefaults also puts the other owner numbers back to 0.
    // The list for 3 in the last test keeps its m_nNo.
    EXPECT_EQ(defaults.m_nNo, 0);
    EXPECT_EQ(defaults.m_nThird, 0);
    EXPECT_EQ(defaults.GetAt(2).m_strExp, "\"1:\"+str(pzt(1))");
    ASSERT_TRUE(defaults.Save(&db));

    CQkVarList report;
    report.m_nSoft = 3;
    report.m_nNo = 7;
    report.Add(CQkVar("#d", "\"D:/2024.GZD/7\"", CQkVar::TYPE_STRING, "O'Neil's 报表"));
    ASSERT_TRUE(report.Save(&db));

    CQkVarList loaded;
    loaded.Load(&db);
    // Rows come back sorted by name and not in the order saved, so #z moves from place 0 to place
    // 2.
    EXPECT_EQ(names(loaded), QStringList({"#y", "#y1", "#z"}));
    EXPECT_EQ(loaded.GetAt(2), defaults.GetAt(0));
    // Load appends to what the list holds: three variables and the same three again make six.
    loaded.Load(&db);
    EXPECT_EQ(loaded.GetCount(), 6);

    CQkVarList loadedReport;
    loadedReport.m_nSoft = 3;
    loadedReport.m_nNo = 7;
    loadedReport.Load(&db);
    EXPECT_EQ(loadedReport, report);

    // Saving replaces the owner's rows only.
    report.Clear();
    // The owner is set again after Clear, so that saving the empty list removes the report's one
    // row and leaves the three defaults.
    report.m_nSoft = 3;
    report.m_nNo = 7;
    ASSERT_TRUE(report.Save(&db));
    EXPECT_EQ(QueryScalarInt(&db, "SELECT COUNT(*) FROM QKVAR"), 3);
}

TEST_F(YearFileTest, SaveRefusesTextsBeyondTheColumnsAndLosesNothing)
{
    CQkVarList list;
    list.Add(CQkVar("#a", "1", 4, ""));
    ASSERT_TRUE(list.Save(&db));

    // Names and notes are measured in GBK bytes, two for each Chinese character: "#" and five of
    // them make 11 for a column of 10.
    const CQkVar tooLong[] = {
        CQkVar("#一二三四五", "1", 4, ""), // 11 GBK bytes
        CQkVar("#a", QString(201, 'x'), 4, ""),
        CQkVar("#a", "1", 4, QString(31, QChar(0x8BF4))), // 62 GBK bytes
    };
    for (const CQkVar& var : tooLong) {
        SCOPED_TRACE(var.m_strName.toStdString());
        EXPECT_FALSE(var.FitsTable());
        CQkVarList changed;
        // A good variable stands before the bad one, so a save that checked while writing would
        // already have replaced #a.
        changed.Add(CQkVar("#b", "2", 4, ""));
        changed.Add(var);
        EXPECT_FALSE(changed.Save(&db));
        EXPECT_EQ(QueryScalarString(&db, "SELECT SVAR FROM QKVAR"), "#a");
    }
    EXPECT_TRUE(CQkVar("#一二三四", QString(200, 'x'), 4, QString(30, QChar(0x8BF4))).FitsTable());

    // A failure of the database half-way keeps the stored variables.
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON QKVAR WHEN NEW.SVAR='#bad' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // #ok goes in before the trigger refuses #bad, so finding only #a afterwards shows that the
    // whole save was undone.
    CQkVarList failing;
    failing.Add(CQkVar("#ok", "1", 4, ""));
    failing.Add(CQkVar("#bad", "1", 4, ""));
    EXPECT_THROW(failing.Save(&db), DatabaseError);
    CQkVarList kept;
    kept.Load(&db);
    EXPECT_EQ(names(kept), QStringList({"#a"}));
}

TEST(QkVarList, OtherOwnersTakeTheirModulesDefaults)
{
    QList<int> asked;
    CFormulaHost host;
    host.defaultVariables = [&](int nSoft, CQkVarList* pList) {
        asked.append(nSoft);
        if (nSoft == 3)
            pList->Add(CQkVar("#d", "bb()", CQkVar::TYPE_STRING, "默认表"));
    };
    SetFormulaHost(host);
    CQkVarList list;
    list.m_nSoft = 3;
    list.m_nNo = 5;
    list.SetDefaults();
    EXPECT_EQ(names(list), QStringList({"#d"}));
    EXPECT_EQ(list.m_nNo, 5);
    list.m_nSoft = 8;
    // The host adds nothing for 8, and the list still counts one variable.
    list.SetDefaults();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(asked, QList<int>({3, 8}));
    // The host is global and its function refers to the local list asked, so it must be taken out
    // before the test returns.
    SetFormulaHost({});
}
