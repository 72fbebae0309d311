#pragma once

#include <QFileDialog>
#include <QList>

class QWidget;

// Asks for the file and the type of an export, in the program's own file
// dialog (not the desktop's), which starts in the folder of the previous
// export (the home folder before the first) and proposes the title with the
// extension of the remembered type. types lists the offered type numbers
// (SaveAsTypes.h) in the order of the type box; strSettingsPath is the
// program's settings key (ProgramSettingsPath) holding SaveAsDir and
// SaveAsType.
//
// On entry strPath holds the proposed file title. Returns true with strPath
// the chosen full path, nType the type of its extension and nKind the type to
// write (always nType: a workbook is written without Excel). False on
// Cancel, on a refused name (after its message), for a path naming a folder
// (silently) and for a type outside 0 to 2. An existing file of the chosen
// name is left in place: the export replaces it only once it has written
// the new one completely.
bool AskSaveAsFile(QString& strPath, int& nType, int& nKind, const QList<int>& types,
                   const QString& strSettingsPath, QWidget* pParent = nullptr);

// The Save-As dialog: keeps the extension of the typed name in step with the
// chosen type.
class CQkSaveAsDlg : public QFileDialog
{
    Q_OBJECT
public:
    CQkSaveAsDlg(const QString& strPath, const QList<int>& types, int nType, QWidget* pParent = nullptr);

    int m_nType = 0; // type of the selected entry

    // The text of the file-name box.
    QString typedName() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnTypeChange(const QString& strFilter);
    void KeepNameOfSameType(int nIndex);

    // The name and type entry as they were when the type box was taken up.
    QString m_strNameBefore;
    int m_nIndexBefore = -1;
};
