#include "report/ui/QkbbFileDialog.h"

#include <QCheckBox>
#include <QGridLayout>

CQkbbFileDialog::CQkbbFileDialog(QWidget* pParent)
    : QFileDialog(pParent, QStringLiteral("打开报表文件")),
      m_pReadOnly(new QCheckBox(QStringLiteral("以只读方式打开")))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setDefaultSuffix(QStringLiteral("BSJ"));
    setNameFilters({QStringLiteral("泓岳丰报表文件(*.BSJ *.QRX *.bsj *.qrx)"),
                    QStringLiteral("泓岳丰报表子表文件(*.BSJ *.bsj)"),
                    QStringLiteral("泓岳丰报表文件(*.QRX *.qrx)")});
    m_pReadOnly->setObjectName(QStringLiteral("1089"));
    m_pReadOnly->setChecked(m_bReadOnly);
    if (auto* pGrid = qobject_cast<QGridLayout*>(layout()))
        pGrid->addWidget(m_pReadOnly, pGrid->rowCount(), 0, 1, -1);
}

void CQkbbFileDialog::accept()
{
    m_bReadOnly = m_pReadOnly->isChecked();
    QFileDialog::accept();
}
