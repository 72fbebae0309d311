#include "common/ui/CalculatorHook.h"
#include "common/ui/QkEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// One event per character, with key code 0, so the edit has just the text to judge by. Checks
// therefore run after each character and not on the string as a whole.
void typeText(QWidget* pWidget, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(pWidget, &press);
    }
}

void pressEditKey(QWidget* pWidget, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(pWidget, &press);
}

// Repeats what an input method does: the text is first shown as a composition, then committed in
// one piece. The commit is the step that may change the edit's text.
void commitText(QWidget* pWidget, const QString& text)
{
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(pWidget, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(pWidget, &commit);
}

TEST(QkEditTest, StartsWithoutType)
{
    CQkEdit edit;
    EXPECT_EQ(QString(), edit.InputType());
    EXPECT_EQ(-1, edit.Param1());
    EXPECT_EQ(-1, edit.Param2());
    // These are characters that the MDBSTRING type forbids; without a type they all go in.
    typeText(&edit, u"|[]'中"_qs);
    EXPECT_EQ(u"|[]'中"_qs, edit.text());
    pressEditKey(&edit, Qt::Key_F12); // no calculator installed: nothing happens
    EXPECT_EQ(u"|[]'中"_qs, edit.text());
}

TEST(QkEditTest, TypedKeysThatTheTypeRefusesAreDropped)
{
    CQkEdit edit;
    edit.SetInputType(u"STRING DIGIT"_qs, 3);
    // The letters fall to the type and the 4 to the length limit of 3, which leaves 1, 2 and 3.
    typeText(&edit, u"1a2b34"_qs);
    EXPECT_EQ(u"123"_qs, edit.text());
    EXPECT_EQ(u"123"_qs, edit.LastValid());

    // Editing keys are no characters and always work.
    pressEditKey(&edit, Qt::Key_Backspace, Qt::NoModifier, u"\b"_qs);
    EXPECT_EQ(u"12"_qs, edit.text());
    pressEditKey(&edit, Qt::Key_Home);
    typeText(&edit, u"9"_qs);
    EXPECT_EQ(u"912"_qs, edit.text());
}

// Once the fault: Alt+S where no button answers it put a hidden "s" into a
// password.
TEST(QkEditTest, AltWithALetterTypesNothing)
{
    CQkEdit edit;
    edit.setEchoMode(QLineEdit::Password);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, u"s"_qs);
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(QString(), edit.text());
    // Left unaccepted, the key can still travel up to the parent, where it may serve as a
    // shortcut.
    EXPECT_FALSE(press.isAccepted()) << "the key goes on to the dialog";
    typeText(&edit, u"s"_qs);
    EXPECT_EQ(u"s"_qs, edit.text());
}

TEST(QkEditTest, TypedKeyReplacesTheSelection)
{
    CQkEdit edit;
    edit.SetInputType(u"NUMBER 0 99"_qs);
    typeText(&edit, u"99"_qs);
    typeText(&edit, u"1"_qs); // 991
    EXPECT_EQ(u"99"_qs, edit.text());
    // The check looks at the text as it would become, not at the key alone: 5 in place of the
    // first 9 gives 59, within 0 to 99, though adding a digit to 99 was refused.
    edit.setSelection(0, 1);
    typeText(&edit, u"5"_qs); // 59
    EXPECT_EQ(u"59"_qs, edit.text());
    // The cursor stands after the 5, so this would make "5-9", which is no number.
    typeText(&edit, u"-"_qs);
    EXPECT_EQ(u"59"_qs, edit.text());
}

TEST(QkEditTest, InputMethodCommitsAreCheckedWhole)
{
    CQkEdit edit;
    edit.SetInputType(u"MDBSTRING"_qs, 6);
    // The short name is stored in its expanded form, and that is what InputType() gives back.
    EXPECT_EQ(u"STRING NOT |[]'"_qs, edit.InputType());

    commitText(&edit, u"工资"_qs);
    EXPECT_EQ(u"工资"_qs, edit.text());
    commitText(&edit, u"表'"_qs); // forbidden apostrophe
    EXPECT_EQ(u"工资"_qs, edit.text());
    commitText(&edit, u"部门"_qs); // 8 bytes, over 6
    EXPECT_EQ(u"工资"_qs, edit.text());
    // The limit of 6 counts two bytes for a Chinese character, so three of them just fit. The
    // refused commits before this one used up none of the room.
    commitText(&edit, u"表"_qs);
    EXPECT_EQ(u"工资表"_qs, edit.text());
    EXPECT_EQ(u"工资表"_qs, edit.LastValid());
}

TEST(QkEditTest, InputMethodCommitIntoADigitField)
{
    CQkEdit edit;
    edit.SetInputType(u"STRING DIGIT"_qs);
    typeText(&edit, u"12"_qs);
    commitText(&edit, u"三"_qs);
    EXPECT_EQ(u"12"_qs, edit.text());
    commitText(&edit, u"34"_qs);
    EXPECT_EQ(u"1234"_qs, edit.text());
}

TEST(QkEditTest, RefusedTextFromTheProgramRestoresTheLastValid)
{
    CQkEdit edit;
    edit.SetInputType(u"NUMBER 0 99"_qs);
    edit.setText(u"50"_qs);
    EXPECT_EQ(u"50"_qs, edit.LastValid());
    edit.setText(u"abc"_qs);
    EXPECT_EQ(u"50"_qs, edit.text());
    edit.insert(u"7"_qs); // as a paste: 507
    EXPECT_EQ(u"50"_qs, edit.text());
    // Empty text is accepted and becomes the last valid one, so a later refusal would no longer
    // bring back 50.
    edit.clear();
    EXPECT_EQ(QString(), edit.LastValid());

    // A refused text with nothing accepted before goes back to empty.
    CQkEdit other;
    other.SetInputType(u"STRING DIGIT"_qs);
    other.setText(u"x1"_qs);
    EXPECT_EQ(QString(), other.text());
}

TEST(QkEditTest, ChangingTheTypeDoesNotRecheck)
{
    CQkEdit edit;
    edit.setText(u"abc"_qs);
    // Setting a type leaves the present text alone, even if it would not pass. The next key is
    // judged with the whole result, "abcx", and dropped.
    edit.SetInputType(u"STRING DIGIT"_qs);
    EXPECT_EQ(u"abc"_qs, edit.text());
    typeText(&edit, u"x"_qs);
    EXPECT_EQ(u"abc"_qs, edit.text());
}

struct CalculatorCall
{
    int nCalls = 0;
    bool bSendBack = false;
    QString strExpression;
};

// Puts its own runner in place for each test. The runner captures this, so TearDown has to restore
// the previous one before the fixture is destroyed.
class QkEditCalculatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous =
            SetCalculatorRunner([this](bool bSendBack, const QString& strExpression, QString& strResult) {
                ++m_call.nCalls;
                m_call.bSendBack = bSendBack;
                m_call.strExpression = strExpression;
                // The answer is written even when m_bOk is false, so a test can show that the edit
                // goes by the return value and ignores the text of a cancelled run.
                strResult = m_strAnswer;
                return m_bOk;
            });
    }
    void TearDown() override { SetCalculatorRunner(m_previous); }

    CalculatorCall m_call;
    QString m_strAnswer = u"42"_qs;
    bool m_bOk = true;
    CalculatorRunner m_previous;
};

TEST_F(QkEditCalculatorTest, F12SendsTheNumberAndTakesTheResult)
{
    CQkEdit edit;
    edit.show();
    // The text is read as a number and written anew, so leading and trailing zeros disappear:
    // 0012.50 is sent as 12.5.
    edit.setText(u"0012.50"_qs);
    pressEditKey(&edit, Qt::Key_F12);
    EXPECT_EQ(1, m_call.nCalls);
    EXPECT_TRUE(m_call.bSendBack);
    EXPECT_EQ(u"12.5"_qs, m_call.strExpression);
    EXPECT_EQ(u"42"_qs, edit.text());

    m_bOk = false;
    m_strAnswer = u"7"_qs;
    pressEditKey(&edit, Qt::Key_F12);
    EXPECT_EQ(u"42"_qs, edit.text());
}

TEST_F(QkEditCalculatorTest, ExpressionIsTheReadNumber)
{
    CQkEdit edit;
    edit.show();
    edit.setText(u"1,234.5"_qs); // not a number text: reads as 0, shown empty
    pressEditKey(&edit, Qt::Key_F12);
    EXPECT_EQ(QString(), m_call.strExpression);
    // The seventh decimal is rounded away: .1234567 becomes .123457.
    edit.setText(u"1234567.1234567"_qs);
    pressEditKey(&edit, Qt::Key_F12);
    EXPECT_EQ(u"1234567.123457"_qs, m_call.strExpression);
}

TEST_F(QkEditCalculatorTest, ResultGoesBackOnlyToAnEditableVisibleEdit)
{
    CQkEdit readOnly;
    readOnly.show();
    readOnly.setReadOnly(true);
    readOnly.setText(u"5"_qs);
    pressEditKey(&readOnly, Qt::Key_F12);
    EXPECT_FALSE(m_call.bSendBack);
    EXPECT_EQ(u"5"_qs, readOnly.text());

    // Not shown on purpose: an edit that is not visible gets no result, though the calculator
    // still opens, as the call count of 2 shows.
    CQkEdit hidden;
    hidden.setText(u"5"_qs);
    pressEditKey(&hidden, Qt::Key_F12);
    EXPECT_EQ(2, m_call.nCalls);
    EXPECT_FALSE(m_call.bSendBack);
    EXPECT_EQ(u"5"_qs, hidden.text());
}

TEST_F(QkEditCalculatorTest, ResultTheTypeRefusesIsUndone)
{
    m_strAnswer = u"123.45"_qs;
    CQkEdit edit;
    edit.show();
    edit.SetInputType(u"NUMBER"_qs, -1, 0);
    edit.setText(u"8"_qs);
    // The runner reports success, so 123.45 is put into the edit like any program text; the type
    // refuses it and the last valid 8 returns.
    pressEditKey(&edit, Qt::Key_F12);
    EXPECT_EQ(u"8"_qs, edit.text());
}

} // namespace
