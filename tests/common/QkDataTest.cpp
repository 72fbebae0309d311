/*
 * Checks the record base class through two records: the account record CZwSubt, whose code forms a
 * tree by its "-" parts, and KeyedRecord, which has keys but no code. The first tests look at the
 * field layout and the SQL text with its bound values, without a database. The QkDataTest cases
 * then run loading, deletion checks, renaming and saving against a small account table made anew
 * for each test. Code references come from a function passed to the CZwSubt constructor, so each
 * test chooses which tables count as users of a code.
 */
#include "common/DbAccess.h"
#include "common/QkData.h"
#include "common/ZwSubt.h"

#include "support/TempDir.h"

#include "platform/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {
// A record keyed by a Long, a Double and a Text field, without a code.
class KeyedRecord : public CQkData
{
public:
    // The arrays must match the field list: one Long for N, one Double for D, and two Texts, T at
    // index 0 and NAME at index 1.
    KeyedRecord()
    {
        m_aLong = {0};
        m_aDouble = {0.0};
        m_aText = {QString(), QString()};
    }
    std::unique_ptr<CQkData> CreateObject() const override { return std::make_unique<KeyedRecord>(); }
    void GetFields(QString& strTable, QStringList& names) const override
    {
        strTable = "Keyed";
        // "#" marks a key and "?" the name field; the blanks around the first entry check that
        // names are trimmed.
        names = {" #N ", "#D", "#T", "?NAME"};
    }
};

// With the level left at 0, a test shows that the level used in a condition is worked out from the
// code and not read from CLAS.
CZwSubt account(const QString& code, int nLevel = 0)
{
    CZwSubt rec;
    rec.m_aText[CZwSubt::KNO] = code;
    rec.m_aLong[CZwSubt::CLAS] = nLevel;
    return rec;
}

class QkDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&m_db, m_dir.file("2024.gzd")));
        m_db.execute("CREATE TABLE XM(CLAS Long,DLF Long,DLW Long,KNO CHAR(25),NA CHAR(30),OP CHAR(1),"
                     "FZ CHAR(1),FZN CHAR(10),DL CHAR(10),K0 CHAR(10),K1 CHAR(10),K2 CHAR(10),K3 CHAR(10),"
                     "K4 CHAR(10))");
        m_db.execute("CREATE TABLE Ledger(SUBT CHAR(25),KIND CHAR(1))");
        // The rows below 1001 are stored out of numeric order, so 2, 9, 10 can come only from
        // sorting. The row 9999x0-1 is there to be left out when the code 9999[0 is searched with
        // the records below it. OP is "1" on 1001-10 and 1001-9-1, which the deletion test relies
        // on.
        const struct
        {
            const char* code;
            int level;
            const char* op;
        } rows[] = {
            {"1001", 1, "0"},   {"1001-2", 2, "0"},   {"1001-10", 2, "1"},
            {"1001-9", 2, "0"}, {"1001-9-1", 3, "1"}, {"1002", 1, "0"},
            {"9999[0", 1, "0"}, {"9999[0-1", 2, "0"}, {"9999x0-1", 2, "0"},
        };
        for (const auto& row : rows)
            m_db.execute("INSERT INTO XM(CLAS,KNO,NA,OP,FZ) VALUES(?,?,?,?,'1')",
                         {row.level, row.code, QString("名称") + row.code, row.op});
    }

    TempDir m_dir;
    Database m_db;
};
} // namespace

TEST(QkData, FieldListLayout)
{
    // Field indexes count within one type, not over the whole list: KNO is the fourth name but
    // Text 0, and CLAS is Long 0. The counts 3 + 0 + 11 make up the 14 names.
    const QkFieldLayout layout = CZwSubt().ParseFieldList();
    EXPECT_EQ(layout.strTable, "XM");
    EXPECT_EQ(layout.nLongs, 3);
    EXPECT_EQ(layout.nDoubles, 0);
    EXPECT_EQ(layout.nTexts, 11);
    EXPECT_EQ(layout.nCodeField, 0);
    EXPECT_EQ(layout.nNameField, 1);
    EXPECT_EQ(layout.nLevelField, 0);
    EXPECT_EQ(layout.strSeparator, "-");
    EXPECT_EQ(layout.names.mid(0, 5), QStringList({"CLAS", "DLF", "DLW", "KNO", "NA"}));
    EXPECT_EQ(layout.names.last(), "K4");
    EXPECT_EQ(layout.keys.count(true), 1);

    CZwSubt subt;
    // A nonzero first flag turns the same record to the table Subt, which the load test uses to
    // reach a table that does not exist.
    subt.m_aFlag[0] = 1;
    EXPECT_EQ(subt.ParseFieldList().strTable, "Subt");

    const QkFieldLayout keyed = KeyedRecord().ParseFieldList();
    EXPECT_EQ(keyed.names, QStringList({"N", "D", "T", "NAME"}));
    EXPECT_EQ(keyed.keys, QList<bool>({true, true, true, false}));
    // Without a code field the index is -1, and the name is still found, as Text 1.
    EXPECT_EQ(keyed.nCodeField, -1);
    EXPECT_EQ(keyed.nNameField, 1);
}

TEST(QkData, ConditionsAndOrderBindTheValues)
{
    struct Case
    {
        const char* name;
        QString code;
        int mode;
        QString where;
        QVariantList params;
    } cases[] = {
        {"the record", "1001-02", 0, "Where KNO=?", {"1001-02"}},
        {"the record and below", "1001-02", 1, "Where (KNO=? Or KNO Like ?)", {"1001-02", "1001-02-*"}},
        {"one level below", "1001-02", 2, "Where KNO Like ? And  CLAS=?", {"1001-02-*", 3}},
        {"no code, and below: no condition", "", 1, "", {}},
        {"no code, one level below: the top level", "", 2, "Where CLAS=1", {}},
        {"wildcards in the code are literal",
         "1*#?[",
         1,
         "Where (KNO=? Or KNO Like ?)",
         {"1*#?[", "1[*][#][?][[]-*"}},
    };
    // In the one-level-below case the bound level is 3 although the record's CLAS is 0: "1001-02"
    // has two parts, so its children have three. Wildcards are bracketed in the Like pattern but
    // not in the value compared with "=", where brackets would be taken as part of the code.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QkSqlClause where = account(c.code).BuildWhere(c.mode);
        EXPECT_EQ(where.strText, c.where);
        EXPECT_EQ(where.params, c.params);
    }

    KeyedRecord keyed;
    keyed.m_aLong[0] = 7;
    keyed.m_aDouble[0] = 2.5;
    keyed.m_aText[0] = "it's";
    // Mode 0 without a code field compares all the keys, and the quote in "it's" needs no doubling
    // because the value is bound.
    const QkSqlClause where = keyed.BuildWhere(0);
    EXPECT_EQ(where.strText, "Where N=? And D=? And T=?");
    EXPECT_EQ(where.params, QVariantList({qint64(7), 2.5, "it's"}));
    EXPECT_EQ(keyed.BuildOrderBy(2).strText, "");

    EXPECT_EQ(account("1001").BuildOrderBy(0).strText, "");
    EXPECT_EQ(account("1001").BuildOrderBy(1).strText, "Order By KNO");
    // The sort key is the number in the next part of the code. For "1001" that part starts at
    // position 6: four characters, the separator, and one more as Mid counts from 1. The text is
    // taken up to the next "-", or 999 characters when there is none, and Val makes 9 sort before
    // 10.
    const QkSqlClause order = account("1001").BuildOrderBy(2);
    EXPECT_EQ(order.strText,
              "Order By Val(Rtrim(Mid(Mid(KNO,?),1,iif(Instr(1,Mid(KNO,?),?,0)>0,Instr(1,Mid(KNO,?),?,0),"
              "1000)-1)))");
    EXPECT_EQ(order.params, QVariantList({6, 6, "-", 6, "-"}));
}

TEST(QkData, IsSameComparesKeysOnly)
{
    KeyedRecord a, b;
    a.m_aLong[0] = b.m_aLong[0] = 3;
    a.m_aDouble[0] = 1.0;
    // The difference of 0.00000001 is below the tolerance, while the 0.001 set further down is
    // above it.
    b.m_aDouble[0] = 1.00000001;
    a.m_aText = {"甲", "one name"};
    b.m_aText = {"甲", "another name"};
    EXPECT_TRUE(a.IsSame(&b)) << "doubles within 1e-7; the name is no key";
    b.m_aDouble[0] = 1.001;
    EXPECT_FALSE(a.IsSame(&b));
    b.m_aDouble[0] = 1.0;
    b.m_aText[0] = "乙";
    EXPECT_FALSE(a.IsSame(&b));

    // Clear empties the values but keeps the array sizes, so the fields can still be indexed
    // afterwards.
    b.Clear();
    EXPECT_EQ(b.m_aLong, QList<long>({0}));
    EXPECT_EQ(b.m_aText, QStringList({"", ""}));
    b.Copy(&a);
    EXPECT_TRUE(b.IsSame(&a));
}

TEST_F(QkDataTest, LoadReadsTheFirstRowAndCountsThem)
{
    // The expected counts follow from the rows of SetUp. Below 1001 stand 2, 10, 9 and 9-1, which
    // makes five with the record itself and three at the next level. The top level holds 1001,
    // 1002 and 9999[0. When nothing is found the record keeps the code it was searched by, here
    // 9999.
    struct Case
    {
        const char* name;
        QString code;
        int mode;
        int rows;
        QString first;
    } cases[] = {
        {"the record", "1001", 0, 1, "1001"},
        {"the record and below", "1001", 1, 5, "1001"},
        {"one level below, by the number of the next level", "1001", 2, 3, "1001-2"},
        {"the top level", "", 2, 3, "1001"},
        {"a bracket in the code is no wildcard", "9999[0", 1, 2, "9999[0"},
        {"no such record", "9999", 0, 0, "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZwSubt rec = account(c.code);
        MessageRecorder messages;
        EXPECT_EQ(rec.Load(&m_db, c.mode, true), c.rows);
        EXPECT_EQ(rec.m_aText[CZwSubt::KNO], c.first);
        EXPECT_EQ(messages.texts(), QStringList());
    }
    CZwSubt rec = account("1001-9");
    ASSERT_EQ(rec.Load(&m_db, 0, false), 1);
    EXPECT_EQ(rec.m_aText[CZwSubt::NA], "名称1001-9");
    EXPECT_EQ(rec.m_aLong[CZwSubt::CLAS], 2);

    // The fixture makes no table Subt, so the query fails. Load shows the error with the SQL text
    // and returns 0 instead of throwing.
    CZwSubt missing = account("1001");
    missing.m_aFlag[0] = 1;
    MessageRecorder messages;
    EXPECT_EQ(missing.Load(&m_db, 0, false), 0);
    EXPECT_EQ(messages.texts(),
              QStringList({"错误1：\nSelect CLAS,DLF,DLW,KNO,NA,OP,FZ,FZN,DL,K0,K1,K2,K3,K4 From Subt "
                           "Where KNO=? "}));
}

TEST_F(QkDataTest, CheckDeleteAndReferences)
{
    // One reference is to an account that exists, one to a code absent from XM, and one has KIND
    // 'B', which the condition KIND='A' keeps out, so 1001-2 still counts as unreferenced.
    m_db.execute("INSERT INTO Ledger VALUES('1002','A')");
    m_db.execute("INSERT INTO Ledger VALUES('1003-05','A')");
    m_db.execute("INSERT INTO Ledger VALUES('1001-2','B')");
    const QkCodeReferenceSource ledger = [](const QString& kind) {
        return kind == "XM" ? QList<QkCodeReference>{{"Ledger", "SUBT", "KIND='A'"}}
                            : QList<QkCodeReference>{};
    };
    // The result is 1 when the record may go, 0 when it may not, and 2 when it is referenced but
    // has no sibling under its parent. 1001-10 and 1001-9-1 stand in no Ledger row; their OP of
    // "1" in XM marks them as used. A code missing from XM gets its own message even though Ledger
    // refers to it.
    struct Case
    {
        const char* name;
        QString code;
        int result;
        QString message;
    } cases[] = {
        {"unreferenced", "1001-2", 1, ""},
        {"referenced, with siblings", "1001-10", 0, "“1001-10”已被引用，不能删除！"},
        {"referenced, the only record below its parent", "1001-9-1", 2, "“1001-9-1”已被引用，不能删除！"},
        {"referenced at the top level beside others", "1002", 0, "“1002”已被引用，不能删除！"},
        {"referenced but gone", "1003-05", 0, "“1003-05”已不存在！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZwSubt rec(ledger);
        rec.m_aText[CZwSubt::KNO] = c.code;
        QString message;
        EXPECT_EQ(rec.CheckDelete(&m_db, &message), c.result);
        EXPECT_EQ(message, c.message);
    }
    CZwSubt rec(ledger);
    rec.m_aText[CZwSubt::KNO] = "1002";
    EXPECT_TRUE(rec.IsReferenced(&m_db));
    // The excluded table is matched without regard to case. With Ledger left out nothing else
    // refers to 1002, whose OP is "0".
    EXPECT_FALSE(rec.IsReferencedExcept(&m_db, {"ledger"}));
}

TEST_F(QkDataTest, RenameRewritesEveryModuleReferenceAtOnce)
{
    // 1001-9-1 lies below the renamed code and must change with it, while 1001-90 merely begins
    // with the same characters and must stay.
    for (const char* code : {"1001-9", "1001-9-1", "1001-90", "1002"})
        m_db.execute("INSERT INTO Ledger VALUES(?,'A')", {code});
    m_db.execute("INSERT INTO Ledger VALUES('1001-9','B')");
    const QkCodeReferenceSource ledger = [](const QString&) {
        return QList<QkCodeReference>{{"Ledger", "SUBT", "KIND='A'"}};
    };
    CZwSubt renamed(ledger);
    renamed.m_aText[CZwSubt::KNO] = "1001-12";
    const CZwSubt old = account("1001-9");
    renamed.RenameReferences(&m_db, &old);
    EXPECT_EQ(QueryScalarString(&m_db, "SELECT group_concat(SUBT||KIND, ' ') FROM Ledger"),
              "1001-12A 1001-12-1A 1001-90A 1002A 1001-9B");

    // The first table could be rewritten and the second fails, so the check below shows that the
    // change already made to Ledger is undone along with it.
    const QkCodeReferenceSource broken = [](const QString&) {
        return QList<QkCodeReference>{{"Ledger", "SUBT", ""}, {"NoSuchTable", "SUBT", ""}};
    };
    CZwSubt again(broken);
    again.m_aText[CZwSubt::KNO] = "1003";
    const CZwSubt from = account("1002");
    EXPECT_THROW(again.RenameReferences(&m_db, &from), DatabaseError);
    EXPECT_EQ(QueryScalarInt(&m_db, "SELECT COUNT(*) FROM Ledger WHERE SUBT='1002'"), 1) << "rolled back";
}

TEST_F(QkDataTest, PrepareSaveClearsFzOfAnAccountWithAccountsBelow)
{
    // FZ turns to "0" only when three things hold together: the account has accounts below it, the
    // record's FZ is "1" and the other's is "1". 1001-9 has 1001-9-1 below it; each further case
    // breaks one of the three and leaves FZ as it was.
    struct Case
    {
        const char* name;
        QString code;
        QString recFz;
        QString otherFz;
        QString expected;
    } cases[] = {
        {"accounts below", "1001-9", "1", "1", "0"},
        {"a leaf", "1001-9-1", "1", "1", "1"},
        {"the other says 0", "1001-9", "1", "0", "1"},
        {"the record is not 1", "1001-9", "2", "1", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZwSubt self = account(c.code);
        CZwSubt rec, other;
        rec.m_aText[CZwSubt::FZ] = c.recFz;
        other.m_aText[CZwSubt::FZ] = c.otherFz;
        self.PrepareSave(&m_db, &rec, &other);
        EXPECT_EQ(rec.m_aText[CZwSubt::FZ], c.expected);
        EXPECT_EQ(self.m_aText[CZwSubt::KNO], c.code) << "the record itself is not reloaded";
    }
}

TEST(QkData, AccountFieldSpecs)
{
    QList<CQkFieldSpec> specs;
    CZwSubt().GetFieldSpecs(specs);
    ASSERT_EQ(specs.size(), 5);
    EXPECT_EQ(specs[0].strCaption, "级次");
    EXPECT_EQ(specs[0].strInputType, "NUMBER 1 13");
    EXPECT_EQ(specs[3].strInputType, "CLASSNOSTRING");
    EXPECT_EQ(specs[3].nArg1, 13);
    // The second argument equals the width of the column KNO, CHAR(25), so a longer input limit
    // would need a wider column.
    EXPECT_EQ(specs[3].nArg2, 25);
    EXPECT_EQ(specs[4].strCaption, "账户名称");
}
