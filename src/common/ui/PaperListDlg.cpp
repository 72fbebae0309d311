/*
 * Puts a prepared text, with a tab between size and name, into a read-only field above a single
 * confirm button. The constructor does all the work: it fills the field, has fitText give it a
 * minimum size and lays it out.
 */
#include "common/ui/PaperListDlg.h"

#include "platform/ui/MessageBoxHandler.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Sizes the field to its text, a column of sizes and one of names, but never
// beyond half the screen: the rest scrolls.
void fitText(QPlainTextEdit* pText, const QString& strText, const QScreen* pScreen)
{
    const QFontMetrics metrics(pText->font());
    // The sizes column is as wide as this sample, so the names line up as long as no size is wider
    // than it.
    pText->setTabStopDistance(metrics.horizontalAdvance(QStringLiteral("0000.0×0000.0　")));
    int nWidest = 0;
    const QStringList lines = strText.split(u'\n');
    // Measures what follows the first tab, since the tab stop already covers the size; a line
    // without a tab counts as width 0.
    for (const QString& strLine : lines)
        nWidest = std::max(nWidest, metrics.horizontalAdvance(strLine.section(u'\t', 1)));
    const QSize room = pScreen->availableGeometry().size() / 2;
    const int nFrame = 2 * pText->frameWidth() + 2 * int(pText->document()->documentMargin());
    const int nScrollBar = 20;
    pText->setMinimumSize(
        std::min(int(pText->tabStopDistance()) + nWidest + nFrame + nScrollBar, room.width()),
        std::min(int(lines.size()) * metrics.lineSpacing() + nFrame, room.height()));
}
} // namespace

CPaperListDlg::CPaperListDlg(const QString& strText, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(MessageBoxCaption());
    auto* pText = new QPlainTextEdit(strText, this);
    pText->setReadOnly(true);
    pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without a parent there is no window to take a screen from, so the primary screen sets the
    // limit.
    fitText(pText, strText, pParent ? pParent->screen() : QGuiApplication::primaryScreen());

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* pOk = pButtons->button(QDialogButtonBox::Ok);
    pOk->setText(QStringLiteral("确定"));
    pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pText);
    pLayout->addWidget(pButtons);
    pOk->setFocus();
}
