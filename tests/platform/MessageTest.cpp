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
