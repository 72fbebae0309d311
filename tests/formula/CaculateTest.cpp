/*
 * Checks how CCaculate turns formula text into a result text, a type and an error code. Most tests
 * send tables of rows through CheckFormulas, which runs them in order on one evaluator, so a row
 * also has to work after the failures before it. The later tests derive evaluators that supply
 * variables and functions by overriding hooks, and create nested evaluators of their own class to
 * work out arguments. The last ones compare two routes to the same answer: variables as values
 * against plain numbers, compiled formulas against single steps, and a sub-expression against its
 * evaluation alone.
 */
#include "FormulaCase.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaValue.h"
#include "formula/NumberFormula.h"

#include <QHash>

#include <bit>
#include <limits>

TEST(Caculate, Arithmetic)
{
    // A calculated zero is written as an empty text, so 3-3 gives "" and still succeeds as a
    // number. Powers group to the right (2^3^2 is 2^9 = 512), and a leading minus binds tighter
    // than ^, which makes -2^2 equal 4. A bare literal keeps its spelling, even in brackets (007),
    // but a sign or an operator turns it into a calculated number: +007 gives 7, and 0.0000004+0
    // rounds away to zero at six decimals.
    CheckFormulas({
        {"1+2*3", "7", kNumber, 0},
        {"(1+2)*3", "9", kNumber, 0},
        {"[1+2)*3", "9", kNumber, 0},
        {"2^3^2", "512", kNumber, 0},
        {"-2^2", "4", kNumber, 0},
        {"2^-1", "0.5", kNumber, 0},
        {"10-2-3", "5", kNumber, 0},
        {"8/2/2", "2", kNumber, 0},
        {"1/3", "0.333333", kNumber, 0},
        {"2/3", "0.666667", kNumber, 0},
        {"10/4", "2.5", kNumber, 0},
        {"0.1+0.2", "0.3", kNumber, 0},
        {"3-3", "", kNumber, 0},
        {"0.0000004", "0.0000004", kNumber, 0},
        {"0.0000004+0", "", kNumber, 0},
        {"0.0000005+0", "0.000001", kNumber, 0},
        {"-0.0000005+0", "-0.000001", kNumber, 0},
        // Every step is written with six decimals and read back.
        {"1/3*3", "0.999999", kNumber, 0},
        {"7%2", "1", kNumber, 0},
        {"-7%2", "-1", kNumber, 0},
        {"7.9%2.5", "1", kNumber, 0},
        {"+007", "7", kNumber, 0},
        {"007", "007", kNumber, 0},
        {"(007)", "007", kNumber, 0},
        {"!0", "1", kNumber, 0},
        {"!5", "", kNumber, 0},
        {"12345678.9*100", "1234567890", kNumber, 0},
        {"1234.5678915", "1234.5678915", kNumber, 0},
        {"-1234.5678915", "-1234.567892", kNumber, 0},
    });
}

// A divisor from -1 to 1, both included, is a zero divisor (7%1 fails as
// 7%0.5 does); the check reads the divisor before it is truncated.
TEST(Caculate, RemainderFailsForADivisorUpToOne)
{
    // Both operands are cut to whole numbers after the check, so 7%1.5 becomes 7%1, which is zero
    // and written empty. The limit lies a hair above 1: 1.00000005 still counts as 1 and fails,
    // 1.0000002 passes. The result takes the sign of the dividend (7%-3 is 1). 2147483648 is one
    // more than a 32-bit int holds and fails with -3, while -2147483648 still fits.
    CheckFormulas({
        {"7%1.5", "", kNumber, 0},
        {"7%1.0000002", "", kNumber, 0},
        {"-2147483648%-1.5", "", kNumber, 0},
        {"7%-3", "1", kNumber, 0},
        {"7%1", "", 0, -2},
        {"7%-1", "", 0, -2},
        {"7%1.00000005", "", 0, -2},
        {"-2147483648%-1", "", 0, -2},
        {"7%0.5", "", 0, -2},
        {"7%-0.99", "", 0, -2},
        {"7%0", "", 0, -2},
        {R"(7%"1")", "", 0, -2},
        {"2147483648%2", "", 0, -3},
    });
}

TEST(Caculate, Comparisons)
{
    // For numbers, true is "1" and false is the empty text of zero. A difference of 0.00000005
    // counts as equal for =, != and <, but 1>=1.00000005 is false, so >= can't be replaced by "not
    // <" without changing these rows. Sums bind tighter than comparisons and those tighter than
    // &&, which is why 1+1=2&&3>2 needs no brackets.
    CheckFormulas({
        {"1=1.00000005", "1", kNumber, 0},
        {"1>=1.00000005", "", kNumber, 0},
        {"1<1.00000005", "", kNumber, 0},
        {"1<=1", "1", kNumber, 0},
        {"2>1", "1", kNumber, 0},
        {"1>2", "", kNumber, 0},
        {"1!=2", "1", kNumber, 0},
        {"1!=1.00000005", "", kNumber, 0},
        {"1&&0", "", kNumber, 0},
        {"1&&2", "1", kNumber, 0},
        {"0||0.5", "1", kNumber, 0},
        {"1+1=2&&3>2", "1", kNumber, 0},
    });
}

TEST(Caculate, Strings)
{
    // One text operand makes + a join, and - joins too but keeps its dash. Work goes from left to
    // right, so 1+2+"ab" is 3ab while "ab"+1+2 is ab12. Two texts compare as texts ("10" comes
    // before "9"), and a false result is then "0", not empty as with numbers. An exponent isn't
    // number syntax: 1e3 is a text, so 1e3+1 gives 1e31. The error depends on the operands:
    // "ab"/"cd" is -2, "ab"/2 is -14.
    CheckFormulas({
        {R"("ab"+"cd")", "abcd", kString, 0},
        {R"("ab"-"cd")", "ab-cd", kString, 0},
        {R"("ab"+1+2)", "ab12", kString, 0},
        {R"(1+2+"ab")", "3ab", kString, 0},
        {R"("")", "", kString, 0},
        {R"("10"<"9")", "1", kNumber, 0},
        {R"("a"="b")", "0", kNumber, 0},
        {R"("b">"a")", "1", kNumber, 0},
        // GBK order: 工 (B9A4) after 表 (B1ED).
        {R"("工">"表")", "1", kNumber, 0},
        {"abc", "abc", kString, 0},
        {"abc+1", "abc1", kString, 0},
        {"工资", "工资", kString, 0},
        {"12abc", "12abc", kString, 0},
        {"1.5.2", "1.5.2", kString, 0},
        {"1e3", "1e3", kString, 0},
        {"1e3+1", "1e31", kString, 0},
        {".", ".", kNumber, 0},
        {"5.", "5.", kNumber, 0},
        {R"("ab"*2)", "", 0, -14},
        {R"(-"ab")", "", 0, -14},
        {R"("ab"&&1)", "", 0, -14},
        {R"("ab"/"cd")", "", 0, -2},
        {R"("ab"/2)", "", 0, -14},
        {R"("a"^"b")", "", 0, -10},
        {R"("a"^2)", "", 0, -14},
    });
}

TEST(Caculate, OddlyShapedFormulas)
{
    // A missing right operand is tolerated at the end of a formula (1+ gives 1) but not before
    // another operator (1+*2 fails with -8). After 1 2 reading stops at the second number, so the
    // stray bracket in 1 2) goes unnoticed, whereas 1+2) fails with -1. Function names are
    // case-sensitive: ABS is unknown (-7), while a name with a character that isn't allowed, such
    // as a.b, gives -4.
    CheckFormulas({
        {"", "", kNumber, 0},
        {"1+", "1", kNumber, 0},
        {"-", "", kNumber, 0},
        {"1 2", "1", kNumber, 0},
        {"1 2)", "1", kNumber, 0},
        // A line break ends a number as a blank does.
        {"1\n+2", "3", kNumber, 0},
        {"(1+2", "", 0, -1},
        {"1+2)", "", 0, -1},
        {"()", "", 0, -8},
        {"1&2", "", 0, -9},
        {"1|2", "", 0, -9},
        {"1==1", "", 0, -8},
        {"1<>2", "", 0, -8},
        {"1+*2", "", 0, -8},
        {"--2", "", 0, -8},
        {R"("abc)", "", 0, -13},
        {"abc(1", "", 0, -5},
        {"a.b(1)", "", 0, -4},
        {"工资(1)", "", 0, -4},
        {"#a%2", "", 0, -4},
        {"#a", "", 0, -6},
        {"foo(1)", "", 0, -7},
        {"ABS(1)", "", 0, -7},
    });
}

TEST(Caculate, ResultsThatAreNotFiniteFail)
{
    // 400 nines are far beyond the largest double, about 1.8e308, so the first operation that has
    // to read them as a number fails with -3.
    const QString huge = QString(400, u'9');
    CCaculate calc;
    QString text;
    int type = 0;
    EXPECT_FALSE(calc.Evaluate(text, type, huge + "*" + huge));
    EXPECT_EQ(calc.m_nError, -3);
    EXPECT_FALSE(calc.Evaluate(text, type, "0-" + huge));
    EXPECT_EQ(calc.m_nError, -3);
    // Untouched, a long literal stays as written.
    EXPECT_TRUE(calc.Evaluate(text, type, huge));
    EXPECT_EQ(text, huge);
    double value = 0;
    // Asking for a double forces the conversion that Evaluate could skip for the bare literal, so
    // the same formula fails here.
    EXPECT_FALSE(calc.EvaluateNumber(value, huge));
    EXPECT_EQ(calc.m_nError, -3);

    // The exponent 1/3 arrives as 0.333333, and a negative base has no real result for a
    // fractional power. Zero to a positive power works and gives the empty text of zero; with
    // exponent 0 or -1 it fails with -10. 1e308 comes back as a text because the exponent form
    // isn't read as a number.
    CheckFormulas({
        {"10^400", "", 0, -10},
        {"(0-8)^(1/3)", "", 0, -10},
        {"0^(0-1)", "", 0, -10},
        {"0^0", "", 0, -10},
        {"0^2", "", kNumber, 0},
        {"1e308", "1e308", kString, 0},
    });
}

TEST(Caculate, ErrorMessagesNameTheLastToken)
{
    // Both long strings are named locals because the table below holds bare pointers from c_str(),
    // which stay valid just as long as the strings live unchanged. With 150 nested calls, the
    // message names the call that has 50 levels left, the 101st from outside.
    const std::string deep = (QString("abs(").repeated(150) + "1" + QString(150, u')')).toStdString();
    // The call the evaluator could no longer go into.
    const std::string deepMessage =
        (QString("abs(").repeated(50) + "1" + QString(50, u')') + "：公式嵌套层次过多！").toStdString();
    // A message is the last token read, a full-width colon and the text for the code. When there
    // is no token to name, as in abc(1 or 1&2, the text stands alone.
    struct Case
    {
        const char* formula;
        int code;
        const char* message;
    } cases[] = {
        {"1+2)", -1, "+：括号出错！"},
        {"1/0", -2, "/：除数为零！"},
        // The token after the divisor was read before the division.
        {"1/0+2", -2, "+：除数为零！"},
        {"#工", -4, "#工：函数名或变量名中有非法字符！"},
        {"abc(1", -5, "函数无右括号！"},
        {"1+#a", -6, "#a：变量名出错！"},
        {"f(1)", -7, "f(1)：函数名出错！"},
        {"1+*2", -8, "*：符号出错！"},
        {"1&2", -9, "运算符号出错！"},
        {"0^0", -10, "^：幂运算出错！"},
        {"abs()", -11, "abs()：函数参数数目过少！"},
        {"abs(1,2)", -12, "abs(1,2)：函数参数数目过多！"},
        {R"(1+"a)", -13, "+：引号不配对！"},
        // An argument's own error names the argument's token.
        {R"(iif(1,abs("a"),2))", -14, R"(abs("a")：数据类型不匹配！)"},
        {"sqrt(0-1)", -15, "sqrt(0-1)：数学函数的定义域出错！"},
        {"day(0-1,1)", -16, "day(0-1,1)：取月末日函数据的年参数出错！"},
        {"day(2024,13)", -17, "day(2024,13)：取月末日函数据的月参数出错！"},
        {deep.c_str(), CCaculate::kErrTooDeep, deepMessage.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // A fresh evaluator for each row keeps the token and code of an earlier row out of this
        // message.
        CCaculate calc;
        QString text;
        int type = 0;
        // ASSERT leaves the test here on an unexpected success, since GetError would then have no
        // error to describe.
        ASSERT_FALSE(calc.Evaluate(text, type, QString::fromUtf8(c.formula)));
        int code = 0;
        int pos = 0;
        QString message;
        EXPECT_TRUE(calc.GetError(code, message, pos));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
    // The table above has no row for -3, so its text is looked up directly. A code without a text
    // gives an empty string.
    EXPECT_EQ(CCaculate::GetErrorText(-3), QString::fromUtf8("数字出错！"));
    EXPECT_EQ(CCaculate::GetErrorText(-19), QString());
}

TEST(Caculate, ErrorPositionIsInGbkBytes)
{
    CCaculate calc;
    QString text;
    int type = 0;
    int code = 0;
    int pos = 0;
    QString message;
    ASSERT_FALSE(calc.Evaluate(text, type, "1+2)"));
    calc.GetError(code, message, pos);
    EXPECT_EQ(pos, 3);
    ASSERT_FALSE(calc.Evaluate(text, type, QString::fromUtf8(R"("工资"*2)")));
    calc.GetError(code, message, pos);
    // The position is 8 because each Chinese character counts as two bytes: 1 for the quote, 4 for
    // the two characters, 1 for the closing quote, and 1 each for * and 2. Counting QString
    // characters would give 6.
    EXPECT_EQ(pos, 8);
    // After a success there is no error: the message is the last token.
    ASSERT_TRUE(calc.Evaluate(text, type, "1+2"));
    EXPECT_FALSE(calc.GetError(code, message, pos));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(message, "+");
}

TEST(Caculate, ErrorCodeStaysUntilTheNextParse)
{
    CCaculate calc;
    QString text;
    int type = 0;
    ASSERT_FALSE(calc.Evaluate(text, type, "1/0"));
    // An empty formula succeeds without resetting m_nError, so the -2 of the division is still
    // there. Callers must therefore judge success by the return value, not by the code.
    EXPECT_TRUE(calc.Evaluate(text, type, ""));
    EXPECT_EQ(calc.m_nError, -2);
    EXPECT_TRUE(calc.Evaluate(text, type, "1"));
    EXPECT_EQ(calc.m_nError, 0);
    // The same text again, parsed form reused, gives the same answers.
    for (int i = 0; i < 3; ++i) {
        // The failing and the passing formula alternate, so neither may leave behind state that
        // changes the other on its next turn.
        EXPECT_FALSE(calc.Evaluate(text, type, "1/0"));
        EXPECT_TRUE(calc.Evaluate(text, type, "iif(1,2,3)+1"));
        EXPECT_EQ(text, "3");
    }
}

TEST(Caculate, EvaluateNumber)
{
    CCaculate calc;
    double value = -1;
    EXPECT_TRUE(calc.EvaluateNumber(value, "1/4+1"));
    EXPECT_EQ(value, 1.25);
    // value still holds 1.25 at this point, so the 0 proves that an empty formula writes its
    // result instead of leaving the variable alone.
    EXPECT_TRUE(calc.EvaluateNumber(value, ""));
    EXPECT_EQ(value, 0);
    // Evaluate accepts abc as a text, but here a number is required, so the same formula fails
    // with a type error.
    EXPECT_FALSE(calc.EvaluateNumber(value, "abc"));
    int code = 0;
    int pos = 0;
    QString message;
    calc.GetError(code, message, pos);
    EXPECT_EQ(message, QString::fromUtf8("abc：数据类型不匹配！"));
}

TEST(Caculate, CommentsNotesAndLabels)
{
    CCaculate calc;
    // Comment mode removes comments, notes in braces and a leading label before the formula is
    // calculated. A line comment runs to the end of the whole text, not of its line, so the first
    // row gives 3 and not 6. A block comment leaves no gap, which joins 1 and 2 into 12. Markers
    // inside quotes stay, and a formula with nothing left has the type kEmpty.
    calc.m_bCommentMode = true;
    CheckFormula(calc, {"1+2// c\n+3", "3", kNumber, 0});
    CheckFormula(calc, {"1/* x */2", "12", kNumber, 0});
    CheckFormula(calc, {R"("a//b")", "a//b", kString, 0});
    CheckFormula(calc, {R"("a{b}")", "a{b}", kString, 0});
    CheckFormula(calc, {"//only", "", kEmpty, 0});
    CheckFormula(calc, {"  /* */ ", "", kEmpty, 0});
    CheckFormula(calc, {R"("abc // x)", "", 0, -13});
    // With several notes the last one wins, and none of them reaches the calculation.
    CheckFormula(calc, {"1+1 {first} {second}", "2", kNumber, 0});
    EXPECT_EQ(calc.GetNote(), "second");
    CheckFormula(calc, {"{only a note}", "", kEmpty, 0});
    EXPECT_EQ(calc.GetNote(), "only a note");
    // A label is a short number before a colon; it is cut off and kept in m_nLabel. An explicit 0
    // is removed as well, though it leaves the same m_nLabel as no label. Three digits are too
    // many, so 123:5 below stays a text.
    CheckFormula(calc, {"3: 1+1", "2", kNumber, 0});
    EXPECT_EQ(calc.m_nLabel, 3);
    CheckFormula(calc, {"0:5", "5", kNumber, 0});
    EXPECT_EQ(calc.m_nLabel, 0);
    CheckFormula(calc, {"123:5", "123:5", kString, 0});

    // With the filter on, a formula whose label isn't the wanted one is skipped: it succeeds with
    // an empty number, which is why 4: 1/0 raises no division error. m_nLabel is still set from
    // the skipped formula, and a formula without a label counts as 0.
    calc.m_bLabelFilter = true;
    calc.m_nWantedLabel = 3;
    CheckFormula(calc, {"3: 1+1", "2", kNumber, 0});
    EXPECT_EQ(calc.m_nLabel, 3);
    CheckFormula(calc, {"4: 1/0", "", kNumber, 0});
    EXPECT_EQ(calc.m_nLabel, 4);
    CheckFormula(calc, {"1+1", "", kNumber, 0});
    EXPECT_EQ(calc.m_nLabel, 0);

    // Without comment mode the markers are part of the formula.
    CheckFormulas({{"1+2//c", "", 0, -8}});
}

TEST(Caculate, CommentHelpers)
{
    CCaculate calc;
    QString text = R"(a "//" b // c)";
    EXPECT_TRUE(calc.StripLineComments(text));
    EXPECT_EQ(text, R"(a "//" b )");
    text = "1/*a*/+/*b";
    EXPECT_TRUE(calc.StripBlockComments(text, false));
    EXPECT_EQ(text, "1+");
    text = "x{n1}y{n2";
    EXPECT_TRUE(calc.StripBlockComments(text, true));
    EXPECT_EQ(text, "xy");
    EXPECT_EQ(calc.GetNote(), "n2");
    // The brace stands behind a quote that is never closed, so it can't be told whether it belongs
    // to a text. The helper fails with -13 and leaves its argument as it was.
    text = R"("a{b)";
    EXPECT_FALSE(calc.StripBlockComments(text, true));
    EXPECT_EQ(calc.m_nError, -13);
    EXPECT_EQ(text, R"("a{b)");
    // Blanks before the label are skipped and removed with it. Text without a label in front, like
    // a:1 below, must come back unchanged with the result 0.
    text = " 12:x";
    EXPECT_EQ(calc.TakeLabel(text), 12);
    EXPECT_EQ(text, "x");
    text = "a:1";
    EXPECT_EQ(calc.TakeLabel(text), 0);
    EXPECT_EQ(text, "a:1");
}

TEST(Caculate, ArgumentHelpers)
{
    CCaculate calc;
    // Commas inside quotes, round or square brackets don't separate, so this list has five
    // arguments: 1, "a,b", f(2,3), [4,5] and an empty one after the last comma. A list of blanks
    // has none.
    const QString args = R"(1, "a,b", f(2,3), [4,5] ,)";
    EXPECT_EQ(calc.CountArgs(args), 5);
    EXPECT_EQ(calc.CountArgs(" \t\n"), 0);
    int start = 0;
    int end = 0;
    // Indexes count from 0 and the blanks around an argument are kept. start is the place just
    // behind the comma at 1, and end is the place of the next comma, so the argument covers 2 to
    // 7.
    EXPECT_EQ(calc.GetArg(args, 1, start, end), R"( "a,b")");
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 8);
    EXPECT_EQ(calc.GetArg(args, 3, start, end), " [4,5] ");
    EXPECT_EQ(calc.GetArg(args, 4, start, end), "");
    EXPECT_EQ(end, args.size());
    // An index past the end also gives an empty text; start at -1 is what tells it from the empty
    // fifth argument.
    EXPECT_EQ(calc.GetArg(args, 5, start, end), "");
    EXPECT_EQ(start, -1);
    // The bounds are inclusive, so five arguments fit 5 to 6. Fewer than required sets -11, more
    // than allowed sets -12.
    EXPECT_TRUE(calc.CheckArgRange(args, 5, 6));
    EXPECT_FALSE(calc.CheckArgCount(args, 6));
    EXPECT_EQ(calc.m_nError, -11);
    EXPECT_FALSE(calc.CheckArgRange(args, 1, 4));
    EXPECT_EQ(calc.m_nError, -12);
}

TEST(Caculate, DeepNestingFailsInsteadOfCrashing)
{
    // The byte arrays behind constData() are temporaries that live until the end of this full
    // statement, so the rows must stay inside the call; moved into a variable first, they would
    // hold dangling pointers. The limit lies between 50 and 300 brackets, and a chain of 200000
    // powers must not count towards it.
    CheckFormulas({
        {(QString(300, u'(') + "1" + QString(300, u')')).toUtf8().constData(), "", 0, CCaculate::kErrTooDeep},
        {(QString("abs(").repeated(150) + "1" + QString(150, u')')).toUtf8().constData(), "", 0,
         CCaculate::kErrTooDeep},
        {(QString(50, u'(') + "1" + QString(50, u')')).toUtf8().constData(), "1", kNumber, 0},
        // Powers nest to the right without brackets.
        {("2" + QString("^1").repeated(200000)).toUtf8().constData(), "2", kNumber, 0},
    });
}

namespace {
// An evaluator with variables and one function of its own, the way the
// extended evaluator is built on this one.
class CVariableCaculate : public CCaculate
{
public:
    QHash<QString, QString> m_vars; // name -> expression
    // Counts calls of the hook on this object alone, since CopyContextTo doesn't pass it on to
    // nested evaluators.
    int m_nCalls = 0;

    // Works out a variable by evaluating its stored expression on a nested evaluator, so a
    // variable can refer to others. Unknown names go to the base class, which reports -6.
    bool GetVariable(const QString& strName, QString& strValue, int& nType) override
    {
        if (!m_vars.contains(strName))
            return CCaculate::GetVariable(strName, strValue, nType);
        CCaculate* pNested = GetNested();
        if (!pNested)
            return false;
        // Lets a stored expression carry a label and a note: "2: 2*3 {six}" counts as 6.
        pNested->m_bCommentMode = true;
        if (pNested->Evaluate(strValue, nType, m_vars.value(strName)))
            return true;
        // Without this copy the outer evaluator would fail without the reason. With it, 1+#bad
        // reports -2 and names the / inside #bad.
        CopyErrorFrom(pNested);
        return false;
    }

    // Adds twice, which doubles its argument. It would answer abs the same way, so if a built-in
    // name ever came here, abs(0-3) would give -6 and the test would notice.
    bool CallFunction(const QString& strName, const QString& strArgs, QString& strValue, int& nType) override
    {
        // Counted before the name is checked, so a name that is then rejected, like nosuch, counts
        // as well.
        ++m_nCalls;
        if (strName != "twice" && strName != "abs")
            return CCaculate::CallFunction(strName, strArgs, strValue, nType);
        double value = 0;
        // The count is checked first, so a wrong number of arguments fails before anything is
        // evaluated. strValue receives the argument's text and is overwritten with the result
        // below.
        if (!CheckArgCount(strArgs, 1) || !EvaluateSub(strArgs, strValue, nullptr, true, false))
            return false;
        value = strValue.toDouble();
        strValue = QString::number(value * 2);
        nType = 4;
        return true;
    }

    // The cast relies on CreateNested below returning this same class, so the two overrides must
    // change together. Nested evaluators need the variables because arguments such as #a+1 are
    // worked out there.
    void CopyContextTo(CCaculate* pNested) override
    {
        static_cast<CVariableCaculate*>(pNested)->m_vars = m_vars;
    }

protected:
    std::unique_ptr<CCaculate> CreateNested() const override { return std::make_unique<CVariableCaculate>(); }
};
} // namespace

TEST(Caculate, DerivedEvaluatorSuppliesVariablesAndFunctions)
{
    CVariableCaculate calc;
    calc.m_vars.insert("#a", "5");
    calc.m_vars.insert("#s", R"("x")");
    calc.m_vars.insert("#bad", "1/0");
    calc.m_vars.insert("#note", "2: 2*3 {six}");
    // 5 minus the bare text b is a join with a dash, not a subtraction.
    CheckFormula(calc, {"#a-b", "5-b", kString, 0});
    CheckFormula(calc, {"#a*2+#s", "10x", kString, 0});
    CheckFormula(calc, {"#note+1", "7", kNumber, 0});
    // Arguments are evaluated by evaluators of the same class and context.
    CheckFormula(calc, {"iif(#a>1, twice(#a+1), 0)", "12", kNumber, 0});
    // twice(#a) is 10, and 10/3 rounded to two places is 3.33, so a built-in function can take the
    // hook's result as its argument.
    CheckFormula(calc, {"round(twice(#a)/3, 2)", "3.33", kNumber, 0});
    // A built-in name never reaches the hook.
    calc.m_nCalls = 0;
    CheckFormula(calc, {"abs(0-3)", "3.000000", kNumber, 0});
    EXPECT_EQ(calc.m_nCalls, 0);
    CheckFormula(calc, {"nosuch(1)", "", 0, -7});
    EXPECT_EQ(calc.m_nCalls, 1);
    CheckFormula(calc, {"#b", "", 0, -6});
    // An empty value (type 100) joins as a text and keeps the left type.
    calc.m_vars.insert("#e", "// nothing");
    CheckFormula(calc, {"#e", "", kEmpty, 0});
    CheckFormula(calc, {"#e+1", "1", kEmpty, 0});
    CheckFormula(calc, {"1+#e", "1", kNumber, 0});
    CheckFormula(calc, {"#e*2", "", 0, -14});
    CheckFormula(calc, {"-#e", "", 0, -14});

    CheckFormula(calc, {"1+#bad", "", 0, -2});
    int code = 0;
    int pos = 0;
    QString message;
    calc.GetError(code, message, pos);
    EXPECT_EQ(message, QString::fromUtf8("/：除数为零！"));

    // A variable that refers to itself stops at the nesting limit.
    calc.m_vars.insert("#loop", "#loop+1");
    CheckFormula(calc, {"#loop", "", 0, CCaculate::kErrTooDeep});
}

namespace {
// An evaluator whose variables are numbers, handed over as values and, when
// bNumbers, as plain numbers too.
class CNumberCaculate : public CCaculate
{
public:
    // The numbers are prepared in both modes but handed to the base class just when bNumbers is
    // set; otherwise variables go through GetVariableValue. The pointer refers to this object's
    // own array, so it is valid as long as the object, and a nested evaluator sets up its own.
    explicit CNumberCaculate(bool bNumbers) : m_bNumbers(bNumbers)
    {
        for (size_t i = 0; i < std::size(kValues); ++i)
            m_numbers[i] = CanonicalNumber(kValues[i].second);
        // Not-a-number marks the slot of #t as having no number to calculate with.
        m_numbers[kText] = std::numeric_limits<double>::quiet_NaN();
        if (bNumbers) {
            m_pSlotNumbers = m_numbers;
            m_nSlotNumbers = int(std::size(m_numbers));
        }
    }

    // Gives the same variables as values, looked up by the same slot, so both modes know the same
    // names. An unknown name is left to the base class.
    bool GetVariableValue(const QString& strName, CFormulaValue& value) override
    {
        const int nSlot = VariableSlot(strName);
        if (nSlot == kText)
            value = CFormulaValue("abc", CFormulaValue::String);
        else if (nSlot >= 0)
            value = CFormulaValue::FromNumber(kValues[nSlot].second);
        else
            return CCaculate::GetVariableValue(strName, value);
        return true;
    }

    // Returns the index in kValues, which is also the index in m_numbers, the slot kText for #t,
    // or -1 for an unknown name. Both arrays must keep the same order.
    int VariableSlot(const QString& strName) const override
    {
        for (int i = 0; i < int(std::size(kValues)); ++i)
            if (strName == QLatin1String(kValues[i].first))
                return i;
        return strName == "#t" ? kText : -1;
    }

protected:
    // Passes the mode on, so arguments are worked out by the same route as the formula around
    // them. The values are static and need no copying.
    std::unique_ptr<CCaculate> CreateNested() const override
    {
        return std::make_unique<CNumberCaculate>(m_bNumbers);
    }

private:
    // The values sit at awkward places: #tiny is below half of the sixth decimal, #third and #long
    // have more than six decimals, and twenty-one factors of #big (1e315) exceed a double.
    static constexpr std::pair<const char*, double> kValues[] = {{"#a", 2.5},
                                                                 {"#b", -1.25},
                                                                 {"#z", 0},
                                                                 {"#big", 1e15},
                                                                 {"#tiny", 4e-7},
                                                                 {"#third", 1.0 / 3},
                                                                 {"#long", 1234567.1234567}};
    // "#t", a text: its slot holds no number.
    static constexpr int kText = int(std::size(kValues));
    const bool m_bNumbers;
    double m_numbers[kText + 1] = {};
};
} // namespace

// Formulas on number variables run on plain numbers; whatever they give, a
// value, an error, its message and position, is what the values give.
TEST(Caculate, NumberVariablesGiveWhatValueVariablesGive)
{
    // No expected results stand here, because the run on values is the reference. The rows mix
    // plain results with a zero divisor, overflow, texts, an unknown name and a missing operand,
    // so that failures are compared as closely as successes.
    const char* const formulas[] = {
        "#a+#b*2",
        "#third*3",
        "#long*10-#long",
        "#tiny*1000000",
        "(#a+#b)*(#a-#b)/#third",
        "-#b",
        "!#z",
        "#a&&#z||#b",
        "#a>2.4999999",
        "#a=#a+0.00000001",
        "7%#a",
        "#a^#b",
        "#a/#z",
        "#a%#z",
        "#z^#z",
        ("#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#big*#"
         "big*"
         "#big"),
        "#t+#a",
        "#a+#t",
        "#a>#t",
        "#nosuch+1",
        "#a+",
        "round(#third,2,4)",
        "round(#a*#b,3)",
        "round(#long,9)",
        "round(#long*#big,2)",
        "iif(#a>#b,#a/#z,0)",
        "iif(#z,1,#a-0.0000005)",
        "caseif(#a*1000,0,1000,0.1,0.2)",
        "abs(#b)+sqrt(#a)",
        "abs(#b-#b)",
    };
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        QString texts[2], messages[2];
        int types[2] = {}, codes[2] = {}, positions[2] = {};
        bool oks[2] = {};
        // Round 0 hands the variables over as values, round 1 as plain numbers. Each has its own
        // evaluator, so no error or parsed form carries over.
        for (int k = 0; k < 2; ++k) {
            CNumberCaculate calc(k == 1);
            oks[k] = calc.Evaluate(texts[k], types[k], QString::fromUtf8(formula));
            // Read after a success too, since the message is then the last token and has to match
            // as well.
            calc.GetError(codes[k], messages[k], positions[k]);
        }
        EXPECT_EQ(oks[1], oks[0]);
        EXPECT_EQ(texts[1], texts[0]);
        EXPECT_EQ(types[1], types[0]);
        EXPECT_EQ(codes[1], codes[0]);
        EXPECT_EQ(messages[1], messages[0]);
        EXPECT_EQ(positions[1], positions[0]);
    }
}

namespace {
// abs( nested n deep around #a.
std::string nestedAbs(int n)
{
    return (QString("abs(").repeated(n) + "#a" + QString(n, u')')).toStdString();
}

// name(#a*1000, 0, 100, 200, ..., then n rates): a scale of n brackets.
std::string longScale(const char* name, int n)
{
    // A scale of n brackets has 2n+1 arguments: the amount, n lower limits in steps of 100 and n
    // rates that run from 0.01 to 0.1 and repeat. The table below expects 127 brackets (255
    // arguments) to compile and 128 (257) not to.
    QStringList args{"#a*1000"};
    for (int i = 0; i < n; ++i)
        args << QString::number(i * 100);
    for (int i = 0; i < n; ++i)
        args << QString::number(0.01 * (i % 10 + 1));
    return QString("%1(%2)").arg(name, args.join(',')).toStdString();
}
} // namespace

// A formula of numbers runs compiled when the variables are numbers by slot:
// whatever it gives, value, number, text, type, error, message and position,
// is what the steps give. Compiles says whether it runs compiled at all; a
// compiled formula can still give up on a run (a text in a variable, a
// failing step) and leave it to the steps.
TEST(Caculate, CompiledFormulasGiveWhatTheStepsGive)
{
    // bCompiles depends on the shape of the formula, not on its values: #t+1 compiles although #t
    // holds a text, and so does #a/#z inside iif. Unknown names, a text literal as a branch, len
    // and wrong argument counts keep a formula from compiling. The abs nestings of 98 to 101
    // surround the nesting limit, where a compiled run has to fail at the same depth as the steps.
    const struct
    {
        std::string formula;
        bool bCompiles;
    } cases[] = {
        {"#a+#b*2-#third", true},
        {"#t+1", true},
        {"round(#third,2)+round(#long,3,5)", true},
        {"round(#third)", true},
        {"round(#a*#b,#b)", true},
        {"round(#long,2,1)", true},
        {"round(#a,3,5)", true},
        {"round(#long,#big)", true},
        {"round(#a,101)", true},
        {"round(#big*#big,2)", true},
        {"round(#z,2)", true},
        {"round(#tiny,6,9)", true},
        {"iif(#a>#b,1.50,2)", true},
        {"iif(#a<#b,1.50,#a)", true},
        {"iif(#a>#b,007,#t)", true},
        {"iif(#a<#b,007,#t)", true},
        {"iif(#t,1,2)", true},
        {"iif(#a>1,#a/#z,0)", true},
        {"iif(#z,#a/#z,-#b)", true},
        {"iif(#tiny,1,2)+iif(#tiny*10,1,2)", true},
        {"caseif(#a*1000,0,1000,0.1,0.2)", true},
        {"caseif(#b*100,0,1000,0.1,0.2)", true},
        {"caseif(#z,0,1000,0.1,0.2)", true},
        {"caseif(#z,0,1000,0.1,0.2)+1", true},
        {"caseif(#long,0,3000,12000,25000,0.03,0.1,0.2,0.25)", true},
        {"caseone(#a*1000,0,1000,2000,0.1,0.2,0.3)", true},
        {"caseone(#a*1000,0,2500,2600,0.1,0.2,0.3)", true},
        {"caseif(#big*#big,0,1,#big,#big)", true},
        {longScale("caseif", 127), true},
        {longScale("caseif", 128), false},
        {longScale("caseone", 200), false},
        {"round(iif(#a>2,caseif(#long,0,1000000,0.1,0.2),#b),2)", true},
        {"abs(#b)+sign(#b)+int(#long)+sqrt(#a)+exp(#a)+ln(#a)+log(#a)", true},
        {"sin(#a)*cos(#a)+tg(#a)+ctg(#a)+arctg(#a)+absz(#b)+absf(#b)", true},
        {"arcsin(#tiny)+arccos(#tiny)", true},
        {"int(#big)", true},
        {"sqrt(#b)", true},
        {"ln(#z)", true},
        {"ctg(#z)", true},
        {"arcsin(#a)", true},
        {"abs(#b-#b)", true},
        {"abs(-#b)*2", true},
        {nestedAbs(98), true},
        {nestedAbs(99), true},
        {nestedAbs(100), true},
        {nestedAbs(101), true},
        {nestedAbs(10000), false},
        {"caseif(#a)", false},
        {"caseif()", false},
        {"caseif(#a,1)", false},
        {"round()", false},
        {"round(,2)", false},
        {"round(#a,2,3,4)", false},
        {"abs(#a,#b)", false},
        {"iif(#a,1)", false},
        {"iif(#a>1,,2)", false},
        {"iif(#a<1,,2)", false},
        {"iif(#a>1,\"x\",2)", false},
        {"round(#a,2", false},
        {"len(#a)+1", false},
        {"#a+nosuch(1)", false},
        {"#nosuch+1", false},
        {"#a+", true},
    };
    // Serves just to turn names into slots for the compiler; the runs below use evaluators of
    // their own. An unknown name gets -1 and must not compile.
    CNumberCaculate binder(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const QString formula = QString::fromStdString(c.formula);
        const auto compiled =
            CNumberFormula::Compile(*CCaculate::Compile(formula), [&binder](const QString& strName) {
                return binder.VariableSlot(strName);
            });
        EXPECT_EQ(compiled != nullptr, c.bCompiles);
        QString texts[2], messages[2];
        quint64 numbers[2] = {};
        int types[2] = {}, codes[2] = {}, positions[2] = {};
        bool oks[2] = {};
        for (int k = 0; k < 2; ++k) {
            CNumberCaculate calc(k == 1);
            CFormulaValue value;
            oks[k] = calc.Evaluate(value, formula);
            calc.GetError(codes[k], messages[k], positions[k]);
            types[k] = value.Type();
            texts[k] = value.Text();
            // Compares the bits, because == would take 0 and -0 as equal. Results that aren't
            // numbers leave 0 on both sides.
            if (oks[k] && value.Type() == CFormulaValue::Number)
                numbers[k] = std::bit_cast<quint64>(value.NumberValue());
        }
        EXPECT_EQ(oks[1], oks[0]);
        EXPECT_EQ(codes[1], codes[0]);
        EXPECT_EQ(messages[1], messages[0]);
        EXPECT_EQ(positions[1], positions[0]);
        // Value, type and number are compared after a success alone; after a failure it is the
        // code, message and position that count.
        if (oks[0]) {
            EXPECT_EQ(types[1], types[0]);
            EXPECT_EQ(texts[1], texts[0]);
            EXPECT_EQ(numbers[1], numbers[0]);
        }
    }
}

// A sub-expression gives what evaluating it alone, comments off, gives: the
// literal ones too, which take a shorter way.
TEST(Caculate, SubExpressionsMatchTheirEvaluationAlone)
{
    // The list mixes plain literals with texts that need real evaluation, such as 1+ and "a"+1, so
    // both ways are covered.
    for (const char* text :
         {"B3", "A1:T1", "12", "007", "1.50", " 5 ", "\"x y\"", "#", "1+", "B3 C4", "\"a\"+1"}) {
        SCOPED_TRACE(text);
        CCaculate alone;
        QString expected;
        // -1 is no type used in these tests, so a call that leaves the type unset on one side
        // alone shows up as a difference. The comparison is made after failures too.
        int nExpectedType = -1;
        const bool bExpected = alone.Evaluate(expected, nExpectedType, QString::fromLatin1(text));
        CCaculate eval;
        QString value;
        int nType = -1;
        EXPECT_EQ(eval.EvaluateSub(QString::fromLatin1(text), value, &nType, false, false), bExpected);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(nType, nExpectedType);
    }
}
