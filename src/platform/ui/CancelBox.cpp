/*
 * Lays out the lines above a centred button and sends the button, Escape and the window's close
 * button through the one reject(), which leaves a flag for the running work to poll.
 */
#include "platform/ui/CancelBox.h"
#include "platform/ui/PlainLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CancelBox::CancelBox(const QString& strTitle, const QStringList& lines, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(strTitle);
    setWindowModality(Qt::ApplicationModal);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    pCancel->setObjectName(QStringLiteral("cancel"));
    connect(pCancel, &QPushButton::clicked, this, &CancelBox::reject);

    auto* pLayout = new QVBoxLayout(this);
    for (const QString& line : lines) {
        m_lines.append(new PlainLabel(line, this));
        pLayout->addWidget(m_lines.last());
    }
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pCancel);
    pButtons->addStretch();
    pLayout->addLayout(pButtons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
}

// QDialog::reject() is not called, so no rejected() or finished() is sent. The flag is never
// reset: each run needs a new box.
void CancelBox::reject()
{
    m_bCancelled = true;
    hide();
}
