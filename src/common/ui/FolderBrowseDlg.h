#pragma once

#include "common/ui/QkDlg.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Dialog 804 "文件夹浏览": a path edit above a tree of the file system's
// folders. Choosing a folder in the tree writes its path into the edit; the
// operator may also type one. On 确认 (or Enter) the path is checked, and a
// missing folder may be created on the spot. Run it modally; on Accepted,
// GetFolder is the chosen folder.
//
// The tree starts at the home folder and the root of the file system and is
// filled a level at a time, on first expansion; a folder that holds no
// folder is not listed.
class CFolderBrowseDlg : public CQkDlg
{
    Q_OBJECT

public:
    explicit CFolderBrowseDlg(const QString& strFolder, QWidget* pParent = nullptr);

    QString GetFolder() const { return m_strFolder; }

protected:
    // Checks the typed path; false, after saying why, keeps the dialog open.
    bool CheckOK() override;

private:
    void PopulateTree();
    void FillTreeView(QTreeWidgetItem* pParent, const QStringList& folders);
    void OnItemExpanding(QTreeWidgetItem* pItem);
    void OnSelChanged();

    QString m_strFolder; // the path shown in the edit and returned
    QLineEdit* m_pEdit;
    QTreeWidget* m_pTree;
};
