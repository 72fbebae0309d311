/*
 * Checks the calculator from the bare computation up to the dialog. Expressions first go straight
 * to ComputeCalculatorExpression, then through CCalculatorDlg by calling OnSend or OnCompute or by
 * pressing Enter in the edit. Whether the dialog may send its result is fixed by the first
 * constructor argument, and sending closes it as accepted.
 */
#include "formula/CalculatorCompute.h"
#include "formula/ui/CalculatorDlg.h"

#include "support/QStringPrinter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// sendEvent delivers at once, so the outcome can be checked on the next line. As with a real key,
// an Enter that the widget ignores travels on to the dialog.
void pressEnter(QWidget* pWidget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(pWidget, &press);
}
} // namespace

// A result of zero is an empty text, so success must be read from the return value. After a
// failure the result holds the message, which begins with the offending part.
TEST(Calculator, ComputesWithTheFormulaEngine)
{
    struct Case
    {
        const char* expr;
        bool ok;
        const char* result;
    } cases[] = {
        {"1/3", true, "0.333333"},
        {"2^10", true, "1024"},
        {"1-1", true, ""},
        {"abc", false, "abc：数据类型不匹配！"},
        {"#a", false, "#a：变量名出错！"},
        {"f(1)", false, "f(1)：函数名出错！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        QString result;
        EXPECT_EQ(ComputeCalculatorExpression(QString::fromUtf8(c.expr), result), c.ok);
        EXPECT_EQ(result, QString::fromUtf8(c.result));
    }
}

TEST(Calculator, SendsOnlyANumberAndOnlyWhereAllowed)
{
    // OnSend computes the expression itself. The empty text of 1-1 is still a number and is sent.
    CCalculatorDlg send(true, "1-1");
    EXPECT_TRUE(send.SendButton()->isEnabled());
    send.OnSend();
    EXPECT_EQ(send.result(), QDialog::Accepted);
    EXPECT_EQ(send.Result(), "");

    CCalculatorDlg text(true, "abc");
    // On an error the message takes the place of the result and the dialog is not accepted.
    text.OnSend();
    EXPECT_NE(text.result(), QDialog::Accepted);
    EXPECT_EQ(text.Result(), "abc：数据类型不匹配！");

    CCalculatorDlg plain(false, "");
    EXPECT_FALSE(plain.SendButton()->isEnabled());
}

// Regression: Enter computed and then the base dialog's Enter closed the
// calculator, so the result was never seen.
TEST(Calculator, EnterInTheExpressionComputesAndSendsOnlyWhereAllowed)
{
    CCalculatorDlg plain(false, "2^10");
    plain.show();
    plain.ExpressionEdit()->setFocus();
    pressEnter(plain.ExpressionEdit());
    EXPECT_EQ(plain.Result(), "1024");
    EXPECT_TRUE(plain.isVisible());
    plain.ExpressionEdit()->setText("(1+");
    pressEnter(plain.ExpressionEdit());
    EXPECT_TRUE(plain.isVisible()) << "an error is shown in the dialog";

    CCalculatorDlg send(true, "abc");
    send.show();
    send.ExpressionEdit()->setFocus();
    // The same dialog gets two Enters: the error keeps it open, and the corrected expression then
    // sends 42.
    pressEnter(send.ExpressionEdit());
    EXPECT_TRUE(send.isVisible()) << "no number, nothing sent";
    send.ExpressionEdit()->setText("6*7");
    pressEnter(send.ExpressionEdit());
    EXPECT_FALSE(send.isVisible());
    EXPECT_EQ(send.result(), QDialog::Accepted);
    EXPECT_EQ(send.Result(), "42");
}

// Regression: a pasted sum of 20,000 ones was cut at 32767 characters and
// gave 16384.
TEST(Calculator, ALongPastedExpressionIsComputedWhole)
{
    CCalculatorDlg dlg(false, QString());
    // 20,000 ones and 19,999 pluses are 39,999 characters. A QLineEdit keeps 32,767 unless told
    // otherwise, which is 16,384 ones and 16,383 pluses.
    dlg.ExpressionEdit()->setText(QStringList(20000, QStringLiteral("1")).join(u'+'));
    dlg.OnCompute();
    EXPECT_EQ(dlg.Result(), "20000");
}
