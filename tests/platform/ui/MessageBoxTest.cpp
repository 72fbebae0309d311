// The message box of ShowMessage as the clerk sees it over the main window.
#include "DocViewFixture.h"

#include "platform/Message.h"
#include "platform/ui/MessageBoxHandler.h"
#include "platform/ui/ModalDialogsShown.h"
#include "platform/ui/PlainMessageBoxes.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
// ShowMessage through the program's own message box while one lives, as the
// running program has it; the handler before it comes back afterwards.
class RealMessageBoxes
{
public:
    RealMessageBoxes() : m_previous(SetMessageHandler({})) { InstallMessageBoxHandler(); }
    ~RealMessageBoxes() { SetMessageHandler(m_previous); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

private:
    MessageHandler m_previous;
};
} // namespace

// A short message keeps its whole caption: the box is wider than the caption
// in the title bar's bold face with room for the bar's icon and buttons.
TEST(MessageBoxTest, ANarrowMessageKeepsItsCaptionWhole)
{
    MainFrame main;
    main.resize(1000, 700);
    main.show();
    const RealMessageBoxes boxes;
    SetMessageBoxCaption(QStringLiteral("泓岳丰工资软件"));
    for (const QString& strText : {QStringLiteral("复制完毕！"), QStringLiteral("结转完毕")}) {
        SCOPED_TRACE(strText.toStdString());
        int nWidth = 0, nCaption = 0;
        auto* pTimer = new QTimer;
        QObject::connect(pTimer, &QTimer::timeout, [&, pTimer] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox || !pBox->isVisible())
                return;
            pTimer->deleteLater();
            QFont bold = pBox->font();
            bold.setBold(true);
            nCaption = QFontMetrics(bold).horizontalAdvance(pBox->windowTitle());
            nWidth = pBox->width();
            pBox->accept();
        });
        pTimer->start(5);
        EXPECT_EQ(ShowMessage(strText), Msg::IdOk);
        EXPECT_GT(nCaption, 0);
        EXPECT_GE(nWidth, nCaption + 120);
    }
}

// Regression: a window manager's minimise hid a modal message box with the
// window it kept from input, and nothing on the screen led back to it.
TEST(MessageBoxTest, AModalBoxMinimisedComesBackAtOnce)
{
    MainFrame main;
    main.show();
    ModalDialogsShown keeper;
    qApp->installEventFilter(&keeper);
    const RealMessageBoxes boxes;
    Qt::WindowStates after;
    QTimer::singleShot(10, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        pBox->setWindowState(Qt::WindowMinimized);
        QTimer::singleShot(10, [&, pBox] {
            after = pBox->windowState();
            pBox->accept();
        });
    });
    ShowMessage(QStringLiteral("复制完毕！"));
    qApp->removeEventFilter(&keeper);
    EXPECT_EQ(after, Qt::WindowNoState);
}

// Regression: a message naming what the clerk typed as "<b>…" showed it
// bold and without its tag, and ran its lines together; so did the boxes Qt's
// own file and print dialogs raise, for a file named after a report "<u>乙</u>".
TEST(MessageBoxTest, ATextWithATagIsShownAsItStands)
{
    MainFrame main;
    main.show();
    PlainMessageBoxes plain;
    qApp->installEventFilter(&plain);
    const RealMessageBoxes boxes;
    const struct
    {
        const char* name;
        QString text;
        std::function<void(const QString&)> show;
    } cases[] = {{"the program's box", QStringLiteral("01 <b>粗&%1：工资项目号重复!\n02 乙：工资项目号重复!"),
                  [](const QString& strText) { ShowMessage(strText); }},
                 {"Qt's own box", QStringLiteral("<u>乙</u>.xlsx 已存在。\n您想要替换它吗？"),
                  [&main](const QString& strText) {
                      QMessageBox::warning(&main, QStringLiteral("另存为"), strText,
                                           QMessageBox::Yes | QMessageBox::No);
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(10, [&] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            if (auto* pLabel = pBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown = pLabel->text();
                format = pLabel->textFormat();
            }
            pBox->accept();
        });
        c.show(c.text);
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(format, Qt::PlainText);
    }
    qApp->removeEventFilter(&plain);
}
