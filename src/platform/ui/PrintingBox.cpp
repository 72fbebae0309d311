#include "platform/ui/PrintingBox.h"
#include "platform/ui/PlainLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PrintingBox::PrintingBox(const QString& strJob, const QString& strTarget, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("正在打印"));
    setWindowModality(Qt::ApplicationModal);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    pCancel->setObjectName(QStringLiteral("cancel"));
    connect(pCancel, &QPushButton::clicked, this, &PrintingBox::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new PlainLabel(strJob, this));
    pLayout->addWidget(new PlainLabel(QStringLiteral("在 %1 上").arg(strTarget), this));
    m_pPage = new PlainLabel(this);
    pLayout->addWidget(m_pPage);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pCancel);
    pButtons->addStretch();
    pLayout->addLayout(pButtons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    show();
}

bool PrintingBox::Continue(int nPage)
{
    m_pPage->setText(QStringLiteral("第 %1 页").arg(nPage));
    QCoreApplication::processEvents();
    return !m_bCancelled;
}

void PrintingBox::reject()
{
    m_bCancelled = true;
    hide();
}
