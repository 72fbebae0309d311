/*
 * Shows a message in a QMessageBox and returns the id of the button that ended it. One flags word
 * drives it: the low four bits choose the buttons, the next four the icon and the four above them
 * the default button. The button list built for a call serves twice, first to fill the box and
 * then to turn the clicked button into a result. The shared default caption stands in when a call
 * passes an empty one.
 */
#include "platform/ui/MessageBoxHandler.h"

#include "platform/Message.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {
const int kCaptionChrome = 160; // pixels of the title bar beside the caption: icon, buttons, margins

QString& defaultCaption()
{
    static QString caption;
    return caption;
}

QMessageBox::Icon iconOf(unsigned flags)
{
    switch (flags & 0xF0) {
    case Msg::IconError:
        return QMessageBox::Critical;
    case Msg::IconQuestion:
        return QMessageBox::Question;
    case Msg::IconWarning:
        return QMessageBox::Warning;
    case Msg::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    int result;
    const char* text;
};

QList<ButtonSpec> buttonsOf(unsigned flags)
{
    switch (flags & 0xF) {
    case Msg::OkCancel:
        return {{QMessageBox::Ok, Msg::IdOk, "确定"}, {QMessageBox::Cancel, Msg::IdCancel, "取消"}};
    case Msg::YesNoCancel:
        return {{QMessageBox::Yes, Msg::IdYes, "是(&Y)"},
                {QMessageBox::No, Msg::IdNo, "否(&N)"},
                {QMessageBox::Cancel, Msg::IdCancel, "取消"}};
    case Msg::YesNo:
        return {{QMessageBox::Yes, Msg::IdYes, "是(&Y)"}, {QMessageBox::No, Msg::IdNo, "否(&N)"}};
    default:
        return {{QMessageBox::Ok, Msg::IdOk, "确定"}};
    }
}

// The window manager draws the caption in a bold face beside its icon and
// buttons, which QMessageBox leaves no room for: a short message would get a
// box that cuts its caption ("泓…").
void keepCaptionWhole(QMessageBox& box)
{
    QFont font = box.font();
    font.setBold(true);
    // A row of zero height across all columns keeps the box at least this wide: a bold caption of
    // 90 pixels gives 90 + 160 = 250.
    const int nWidth = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kCaptionChrome;
    if (auto* pGrid = qobject_cast<QGridLayout*>(box.layout()))
        pGrid->addItem(new QSpacerItem(nWidth, 0), pGrid->rowCount(), 0, 1, pGrid->columnCount());
}

int showBox(const QString& text, unsigned flags, const QString& caption)
{
    QMessageBox box(iconOf(flags), caption.isEmpty() ? defaultCaption() : caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    const QList<ButtonSpec> specs = buttonsOf(flags);
    // 0x100 gives 1, the second button: No for Msg::YesNo. An index past the list matches no
    // button, so none is set here.
    const int defaultIndex = int((flags >> 8) & 0xF);
    for (int i = 0; i < specs.size(); ++i) {
        QAbstractButton* button = box.addButton(specs[i].button);
        button->setText(QString::fromUtf8(specs[i].text));
        if (i == defaultIndex)
            box.setDefaultButton(static_cast<QPushButton*>(button));
    }
    keepCaptionWhole(box);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonSpec& spec : specs)
        if (spec.button == clicked)
            return spec.result;
    // Reached when the box ended without one of its buttons: Msg::IdCancel even for Msg::YesNo,
    // which has no such button, but Msg::IdOk for a lone OK.
    return specs.size() > 1 ? Msg::IdCancel : Msg::IdOk;
}
} // namespace

void InstallMessageBoxHandler()
{
    SetMessageHandler(showBox);
}

void SetMessageBoxCaption(const QString& strCaption)
{
    defaultCaption() = strCaption;
}

QString MessageBoxCaption()
{
    return defaultCaption();
}
