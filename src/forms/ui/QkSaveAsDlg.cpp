/*
 * Asks for the path and type of an export and keeps the two in step. AskSaveAsFile reads the
 * remembered folder and type, runs the dialog on a proposed path and has the chosen path checked
 * before it hands it back in strPath. Inside the dialog, OnTypeChange adapts the typed name to a
 * newly chosen type, while eventFilter and KeepNameOfSameType together restore the name when the
 * same type is chosen again.
 */
#include "forms/ui/QkSaveAsDlg.h"

#include "forms/SaveAsTypes.h"
#include "platform/ui/FileTypeNames.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>

CQkSaveAsDlg::CQkSaveAsDlg(const QString& strPath, const QList<int>& types, int nType, QWidget* pParent)
    : QFileDialog(pParent), m_nType(nType)
{
    UseProgramFileDialog(this);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (int n : types)
        filters << SaveAsFilterEntry(n);
    setNameFilters(filters);
    selectNameFilter(SaveAsFilterEntry(nType));
    setDefaultSuffix(SaveAsExtension(nType));
    setDirectory(QFileInfo(strPath).absolutePath());
    selectFile(QFileInfo(strPath).fileName());
    // The type box changes its index before the dialog's own handler puts
    // the new filter's extension in place of the typed one, so the typed
    // name is seen here as the operator left it.
    if (auto* combo = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        // Connected after the preselection above, which therefore does not run OnTypeChange.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo](int nIndex) { OnTypeChange(combo->itemText(nIndex)); });
        // The dialog's handler runs before this one and puts the filter's
        // extension in place of whatever follows the name's last dot, also
        // when the same type is chosen again.
        connect(combo, &QComboBox::activated, this, &CQkSaveAsDlg::KeepNameOfSameType);
        combo->installEventFilter(this);
    } else {
        // Without the box's widget, the dialog's own signal has to report a new filter.
        connect(this, &QFileDialog::filterSelected, this, &CQkSaveAsDlg::OnTypeChange);
    }
}

bool CQkSaveAsDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Taken before the box itself sees the event, so this is the state that a choice starts
        // from; the event is then passed on.
        if (const auto* combo = qobject_cast<QComboBox*>(pWatched)) {
            m_strNameBefore = typedName();
            m_nIndexBefore = combo->currentIndex();
        }
        break;
    default:
        break;
    }
    return QFileDialog::eventFilter(pWatched, pEvent);
}

void CQkSaveAsDlg::KeepNameOfSameType(int nIndex)
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A new index is OnTypeChange's matter. With the same one, a name such as "plan.2024" has lost
    // its ".2024" to the filter's extension and gets it back.
    if (edit && nIndex == m_nIndexBefore && edit->text() != m_strNameBefore)
        edit->setText(m_strNameBefore);
}

QString CQkSaveAsDlg::typedName() const
{
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

void CQkSaveAsDlg::OnTypeChange(const QString& strFilter)
{
    m_nType = SaveAsTypeOfFilter(strFilter);
    setDefaultSuffix(SaveAsExtension(m_nType));
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return;
    const QString name = edit->text();
    const QString retyped = SaveAsRetypedName(name, m_nType);
    // Setting an equal text would still move the cursor and drop the undo steps.
    if (retyped != name)
        edit->setText(retyped);
}

// On false strPath and nKind are as they were, but nType may already hold the preselected type.
bool AskSaveAsFile(QString& strPath, int& nType, int& nKind, const QList<int>& types,
                   const QString& strSettingsPath, QWidget* pParent)
{
    if (!SaveAsTypesValid(types))
        return false;
    QString folder;
    int remembered = 0;
    ReadSaveAsSettings(strSettingsPath, folder, remembered);
    nType = SaveAsPreselectedType(types, remembered);
    CQkSaveAsDlg dlg(SaveAsProposedPath(folder, strPath, SaveAsExtension(nType)), types, nType, pParent);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    const QString chosen = dlg.selectedFiles().front();
    // The type comes out of the accepted path, not from dlg.m_nType.
    if (!AcceptSaveAsPath(chosen, types, strSettingsPath, nType))
        return false;
    strPath = chosen;
    nKind = nType;
    return true;
}
