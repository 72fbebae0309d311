#include "platform/MessageRecorder.h"

#include <gtest/gtest.h>

TEST(Message, RecorderCapturesTextAndAnswersInOrder)
{
    MessageRecorder rec;
    rec.answer({Msg::IdNo, Msg::IdCancel});
    EXPECT_EQ(ShowMessage("甲", Msg::YesNoCancel), Msg::IdNo);
    EXPECT_EQ(ShowMessage("乙", Msg::YesNoCancel), Msg::IdCancel);
    EXPECT_EQ(ShowMessage("丙", Msg::YesNoCancel | Msg::DefButton2), Msg::IdNo);
    EXPECT_EQ(rec.texts(), QStringList({"甲", "乙", "丙"}));
}

TEST(Message, DefaultAnswerFollowsDefaultButton)
{
    struct Case
    {
        unsigned flags;
        int answer;
    } cases[] = {
        {Msg::Ok, Msg::IdOk},
        {Msg::OkCancel | Msg::DefButton2, Msg::IdCancel},
        {Msg::YesNo, Msg::IdYes},
        {Msg::YesNo | Msg::DefButton2, Msg::IdNo},
        {Msg::YesNoCancel | Msg::DefButton3, Msg::IdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(DefaultMessageAnswer(c.flags), c.answer);
    }
}

// Refusals come in one box, a line each: the first kShownRefusals, then
// their count. Once the fault: names holding line breaks or direction marks
// made the box taller than the screen or read its reason backwards.
TEST(Message, RefusalsComeInOneBoxALineEach)
{
    MessageRecorder rec;
    ShowRefusals({});
    EXPECT_EQ(rec.texts(), QStringList());
    QStringList texts = {QStringLiteral("甲\r\n乙\u2028丙\u202E丁\t：代码重复!")};
    for (qsizetype i = 1; i < kShownRefusals + 3; ++i)
        texts.append(QStringLiteral("第%1项").arg(i));
    ShowRefusals(texts);
    ASSERT_EQ(rec.texts().size(), 1);
    const QStringList lines = rec.last().split(u'\n');
    ASSERT_EQ(lines.size(), kShownRefusals + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("甲  乙 丙 丁 ：代码重复!"));
    EXPECT_EQ(lines[kShownRefusals - 1], QStringLiteral("第%1项").arg(kShownRefusals - 1));
    EXPECT_EQ(lines.last(), "……另有3项被拒绝。");
}
