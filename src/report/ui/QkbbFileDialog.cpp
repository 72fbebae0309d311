/*
 * Sets up Qt's file dialog for report files, adds a read-only check box and replaces the final
 * check, so that names of files not made yet can pass.
 */
#include "report/ui/QkbbFileDialog.h"

#include "platform/ui/FileTypeNames.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

#include <algorithm>

CQkbbFileDialog::CQkbbFileDialog(QWidget* pParent)
    : QFileDialog(pParent, QStringLiteral("打开报表文件")),
      m_pReadOnly(new QCheckBox(QStringLiteral("以只读方式打开")))
{
    UseProgramFileDialog(this);
    setFileMode(QFileDialog::ExistingFiles);
    setDefaultSuffix(QStringLiteral("BSJ"));
    setNameFilters({QStringLiteral("泓岳丰报表文件(*.BSJ *.QRX *.bsj *.qrx)"),
                    QStringLiteral("泓岳丰报表子表文件(*.BSJ *.bsj)"),
                    QStringLiteral("泓岳丰报表文件(*.QRX *.qrx)")});
    m_pReadOnly->setObjectName(QStringLiteral("1089"));
    m_pReadOnly->setChecked(m_bReadOnly);
    // A grid layout is found only when Qt draws the dialog itself. The box then gets a new last
    // row, with -1 spanning all columns.
    if (auto* pGrid = qobject_cast<QGridLayout*>(layout()))
        pGrid->addWidget(m_pReadOnly, pGrid->rowCount(), 0, 1, -1);
}

// Several files can be chosen, and a report file not made yet can be named
// as long as its folder exists: the report opens new and is saved there.
void CQkbbFileDialog::accept()
{
    m_bReadOnly = m_pReadOnly->isChecked();
    const QStringList files = selectedFiles();
    const auto isNewInExistingFolder = [](const QString& strFile) {
        const QFileInfo info(strFile);
        return !info.exists() && info.absoluteDir().exists();
    };
    const auto isFile = [](const QString& strFile) { return QFileInfo(strFile).isFile(); };
    const bool bSomeNew = std::any_of(files.begin(), files.end(), isNewInExistingFolder);
    const bool bAllFit = std::all_of(files.begin(), files.end(), [&](const QString& strFile) {
        return isFile(strFile) || isNewInExistingFolder(strFile);
    });
    // QFileDialog::accept refuses missing files in this mode, so a selection with a new name goes
    // straight to QDialog::accept, provided every other name fits. Existing files alone, or a
    // folder, take the usual way.
    if (bSomeNew && bAllFit)
        QDialog::accept();
    else
        QFileDialog::accept();
}
