/*
 * Lets the user pick a year file, an operator and a password, and accepts the login once they
 * match the file. Selecting a file in the tree makes OnSelChanged() read its operators; CheckOK()
 * then opens the file as the chosen operator, compares the password and judges the file's version.
 * Browsing, creating, searching and deleting set the path to select and refill the tree, whose
 * selection signal brings the operator list up to date. m_env is shared by these steps, and each
 * method that opens it closes it again before returning.
 */
#include "shell/ui/LoginDlg.h"

#include "common/ui/FolderBrowseDlg.h"
#include "common/ui/QkEdit.h"
#include "platform/FileUse.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "shell/BookDirScan.h"
#include "shell/FileVersion.h"
#include "shell/OperatorAdmin.h"
#include "module/OperatorPassword.h"
#include "shell/QkApp.h"
#include "shell/ui/BookDirTree.h"
#include "shell/ui/AccountSetSearchDlg.h"
#include "shell/ui/NewYearFileDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString withoutTrailingSeparator(QString strPath)
{
    strPath = QDir::fromNativeSeparators(strPath);
    // The length test keeps a lone "/" from becoming empty; "/data//" becomes "/data".
    while (strPath.size() > 1 && strPath.endsWith(u'/'))
        strPath.chop(1);
    return strPath;
}

// Whether strPath is strFolder or lies below it. "…/数据2/乙" does not lie
// below "…/数据", nor "…/AAA/乙" below "…/aaa": that is another folder here.
bool liesInFolder(const QString& strPath, const QString& strFolder)
{
    const QString folder = withoutTrailingSeparator(strFolder);
    // The root folder already ends in the separator; adding another would give "//", which no
    // ordinary path starts with. Elsewhere the added separator makes the match end at a whole
    // folder name.
    return strPath == folder || strPath.startsWith(folder == QLatin1String("/") ? folder : folder + u'/');
}
} // namespace

CLoginDlg::CLoginDlg(CQkApp& app, const QString& strOperatorNo, const QString& strFile,
                     const QString& strRootDir, QWidget* pParent)
    : CQkDlg(815, pParent), m_strOperatorNo(strOperatorNo), m_app(app),
      m_pTree(new CBookDirTree(app.DataExt(), this)), m_pOperators(DropDownList::Extended(this)),
      m_pPassword(new CQkEdit(this))
{
    setWindowTitle(QStringLiteral("打开泓岳丰数据文件"));
    QString root = withoutTrailingSeparator(strRootDir);
    const QString file = QDir::fromNativeSeparators(strFile);
    // A file outside the given root could not be shown in the tree, so its own folder becomes the
    // root: root /data/A with a file in /data/B gives /data/B.
    if (!file.isEmpty() && !liesInFolder(file, root))
        root = QFileInfo(file).absolutePath();
    SetRoot(root);
    m_env.SetFileAndOperator(strFile, strOperatorNo);

    auto* pBrowse = new QPushButton(QStringLiteral("&B.浏览账套的根文件夹"), this);
    auto* pOpen = new QPushButton(QStringLiteral("&O.打开"), this);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    auto* pSearch = new QPushButton(QStringLiteral("&F.搜索"), this);
    auto* pNew = new QPushButton(QStringLiteral("&N.新建"), this);
    // In a QDialog a focused auto-default button takes over as the default. Switched off for these
    // four, 打开 stays the default while they have the focus.
    for (QPushButton* pButton : {pBrowse, pCancel, pSearch, pNew})
        pButton->setAutoDefault(false);
    pOpen->setDefault(true);

    m_pOperators->setObjectName(QStringLiteral("1051"));
    m_pPassword->setObjectName(QStringLiteral("1049"));
    m_pPassword->SetInputType(QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz"));
    m_pPassword->setMaxLength(10);
    m_pPassword->setEchoMode(QLineEdit::Password);
    auto* pOperatorLabel = new QLabel(QStringLiteral("&C.操作员:"), this);
    pOperatorLabel->setBuddy(m_pOperators);
    auto* pPasswordLabel = new QLabel(QStringLiteral("&K.口令:"), this);
    pPasswordLabel->setBuddy(m_pPassword);

    auto* pFields = new QGridLayout;
    pFields->addWidget(pOperatorLabel, 0, 0);
    pFields->addWidget(m_pOperators, 0, 1);
    pFields->addWidget(pPasswordLabel, 1, 0);
    pFields->addWidget(m_pPassword, 1, 1);
    pFields->setColumnStretch(1, 1);
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pBrowse, 0, Qt::AlignLeft);
    pLeft->addWidget(m_pTree, 1);
    pLeft->addLayout(pFields);
    auto* pButtons = new QVBoxLayout;
    for (QPushButton* pButton : {pOpen, pCancel, pSearch, pNew})
        pButtons->addWidget(pButton);
    pButtons->addStretch();
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addLayout(pButtons);
    resize(460, 420);
    // The focus follows the control list, so that password, Enter, Enter opens.
    const QList<QWidget*> order = {pBrowse, m_pTree, m_pOperators, m_pPassword,
                                   pOpen,   pCancel, pSearch,      pNew};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(pBrowse, &QPushButton::clicked, this, &CLoginDlg::OnBrowseRoot);
    connect(pOpen, &QPushButton::clicked, this, &CLoginDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CLoginDlg::reject);
    connect(pNew, &QPushButton::clicked, this, &CLoginDlg::OnNew);
    connect(pSearch, &QPushButton::clicked, this, &CLoginDlg::OnSearch);
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, &CLoginDlg::OnSelChanged);
    connect(m_pTree, &CBookDirTree::newRequested, this, &CLoginDlg::OnNew);
    connect(m_pTree, &CBookDirTree::deleteRequested, this, &CLoginDlg::OnDelete);
    connect(m_pTree, &CBookDirTree::openRequested, this, &CLoginDlg::accept);
    connect(m_pTree, &CBookDirTree::searchRequested, this, &CLoginDlg::OnSearch);
    connect(m_pOperators, &DropDownList::closedUp, this, &CLoginDlg::OnOperatorChosen);

    // The signals are connected by now, so the selection made by Refill already fills the operator
    // list.
    m_pTree->Initialize();
    SetSelectPath(m_env.GetFileName());
    m_pTree->Refill();
    // With an item selected, the focus is left to OnSelChanged, which moves it to the password
    // once an operator is found.
    if (!m_pTree->currentItem())
        m_pTree->setFocus();
}

// Dialog, m_env and tree each hold the root. It is changed through here so that the three agree,
// and before SetSelectPath, which works from the tree's root.
void CLoginDlg::SetRoot(const QString& strRoot)
{
    m_strRootDir = withoutTrailingSeparator(strRoot);
    m_env.m_strRootDir = m_strRootDir;
    m_pTree->m_strRoot = m_strRootDir;
}

void CLoginDlg::SetSelectPath(const QString& strFile)
{
    m_pTree->m_arrSelectPath = BookDirSelectPath(strFile, m_pTree->m_strRoot, m_app.DataExt());
}

void CLoginDlg::OnSelChanged()
{
    // Cleared before the test, so that selecting a folder leaves no operators of the file selected
    // before.
    m_pOperators->clear();
    QString file;
    if (!m_pTree->GetSelectedFile(file))
        return;
    m_pPassword->clear();
    // The third argument is false here but true in CheckOperatorChosen, which opens the file again
    // to have the reason told. Merely moving through the tree should not bring up messages.
    if (!m_env.Open(file, QStringLiteral("101"), false, m_app.DataExt()))
        return;
    COperatorArray operators;
    try {
        LoadOperators(operators, m_env.GetDatabase(), true);
    } catch (const DatabaseError&) {
        // A file without a readable operator table offers nobody.
    }
    m_env.Close();
    // The number stands before the first space, as in "101 name"; CheckOK and OnDelete cut it out
    // again there.
    for (const COperatorRecord& record : std::as_const(operators))
        m_pOperators->addItem(record.m_strCode + QLatin1Char(' ') + record.m_strName);
    // Looks for the operator used last. The space in the comparison makes the number match as a
    // whole, so "10" does not pick "101 name".
    int nIndex = -1;
    for (int i = 0; i < m_pOperators->count() && nIndex < 0; ++i)
        if (!m_strOperatorNo.isEmpty() &&
            m_pOperators->itemText(i).startsWith(m_strOperatorNo + QLatin1Char(' ')))
            nIndex = i;
    // Without a match the second entry is taken. A file with a single operator then has none
    // selected, and the user must choose.
    if (nIndex < 0 && m_pOperators->count() >= 2)
        nIndex = 1;
    m_pOperators->setCurrentIndex(nIndex);
    if (nIndex >= 0)
        m_pPassword->setFocus();
}

void CLoginDlg::OnOperatorChosen()
{
    m_pPassword->setFocus();
    // The typed password survives only if the chosen operator is still m_strOperatorNo; for
    // another one it is cleared.
    if (m_pOperators->currentIndex() < 0 ||
        !m_pOperators->currentText().startsWith(m_strOperatorNo + QLatin1Char(' ')))
        m_pPassword->clear();
}

// The order matters: file, operator and password are settled first, and only then is the version
// looked at. Each refusal returns false and, once the file was opened, closes it first.
bool CLoginDlg::CheckOK()
{
    m_env.m_strRootDir = m_strRootDir;
    QString file;
    if (!m_pTree->GetSelectedFile(file)) {
        ShowMessage(QStringLiteral("不是有效的年度数据文件！"), Msg::IconWarning);
        m_pTree->setFocus();
        return false;
    }
    if (!CheckOperatorChosen(file))
        return false;
    m_strOperatorNo = m_pOperators->currentText().section(QLatin1Char(' '), 0, 0);
    if (!m_env.Open(file, m_strOperatorNo, true, m_app.DataExt())) {
        m_pTree->setFocus();
        return false;
    }
    // An operator deleted since the list was read must not give his place
    // to the file's first one, whose password nobody typed.
    if (m_env.GetOperatorNo() != m_strOperatorNo) {
        m_env.Close();
        // Reads the operators again, so the list no longer offers the deleted one.
        OnSelChanged();
        return false;
    }
    QDir::setCurrent(m_env.GetFolder());

    // The operator logged in already may open another file without the password again.
    const QString typed = m_pPassword->text();
    // The password is skipped only if name, password and hash all equal those of the earlier login
    // and nothing was typed. Any typed text is checked.
    const bool bSameOperator = m_prevOperator.m_strName == m_env.GetOperatorName() &&
                               m_prevOperator.m_strPsd == m_env.GetPassword() &&
                               m_prevOperator.m_strPsdHash == m_env.GetPasswordHash() && typed.isEmpty();
    if (!bSameOperator && !CheckOperatorPassword(m_env.GetPassword(), m_env.GetPasswordHash(), typed)) {
        ShowMessage(QStringLiteral("操作员口令不正确！"), Msg::IconWarning);
        m_env.Close();
        m_pPassword->setFocus();
        return false;
    }
    QString hash;
    // Runs only after a password check in this call, because the upgrade needs the typed text,
    // which is empty for the same operator. It must come before Close, as it uses the open
    // database. The new hash is also put into m_env.
    if (!bSameOperator &&
        COperatorAdmin(m_app, m_env.GetDatabase())
            .UpgradePasswordHash(m_env.GetOperatorNo(), typed, m_env.GetPasswordHash(), &hash))
        m_env.SetPassword(m_env.GetPassword(), hash);

    CFileVersion version;
    try {
        version = ReadFileVersion(m_env.GetDatabase());
    } catch (const DatabaseError&) {
        // A file without its parameter table carries no version: an old one.
    }
    // The version has been read, so the file is closed before the questions below wait for an
    // answer.
    m_env.Close();
    switch (version.CompareWith(m_app.GetDbMajorVersion(), m_app.GetDbMinorVersion())) {
    case CFileVersion::Newer:
        ShowMessage(version.NewerFileMessage(), Msg::IconError);
        return false;
    case CFileVersion::Older:
        // Both No and Cancel refuse the login. Yes only lets it go on; no upgrade takes place in
        // this method.
        if (ShowMessage(
                QStringLiteral("这是低版本软件“%1”创建的数据文件，要升级数据吗？").arg(version.m_strCreator),
                Msg::YesNoCancel | Msg::IconQuestion) != Msg::IdYes)
            return false;
        break;
    case CFileVersion::Same:
        break;
    }
    // This notice only informs: whatever the format, the login continues.
    if (version.m_nFormat != 0 && version.m_nFormat != -1)
        ShowMessage(QStringLiteral("此文件中的数据原来是%1数据库格式的，").arg(QStringLiteral("SQL Server")) +
                        QStringLiteral("用此版软件打开后，需要手工修改部份公式，方可正常使用！"),
                    Msg::IconInformation);
    return true;
}

// A file that will not open lists nobody: then it says why, not that nobody
// was chosen.
bool CLoginDlg::CheckOperatorChosen(const QString& strFile)
{
    if (m_pOperators->currentIndex() >= 0)
        return true;
    // The file is opened again only when the list is empty. With operators listed but none chosen,
    // the message below is shown at once.
    if (m_pOperators->count() == 0 && !m_env.Open(strFile, QStringLiteral("101"), true, m_app.DataExt())) {
        m_pTree->setFocus();
        return false;
    }
    m_env.Close();
    ShowMessage(QStringLiteral("未选择操作员！"), Msg::IconWarning);
    m_pOperators->setFocus();
    return false;
}

void CLoginDlg::OnBrowseRoot()
{
    CFolderBrowseDlg dlg(m_strRootDir, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString folder = withoutTrailingSeparator(dlg.GetFolder());
    if (folder.compare(m_strRootDir, Qt::CaseInsensitive) == 0)
        return;
    // The selected item's place on the disk, found again under the new root.
    QString selected;
    m_pTree->GetSelectedPath(selected);
    // The root must change before the path is computed, since SetSelectPath measures from the new
    // root.
    SetRoot(folder);
    SetSelectPath(selected);
    m_pTree->Refill();
    m_pTree->setFocus();
}

void CLoginDlg::OnNew()
{
    QString path;
    QString folder = m_strRootDir;
    // GetSelectedFile also fills path when it answers false, and the next branch relies on that. A
    // year file gives its folder, a folder gives itself, and anything else leaves the root.
    if (m_pTree->GetSelectedFile(path))
        folder = QFileInfo(path).absolutePath();
    else if (!path.isEmpty() && QFileInfo(path).isDir())
        folder = path;
    RunNewYearFileDialog(folder);
}

void CLoginDlg::OnSearch()
{
    CAccountSetSearchDlg dlg(m_app, true, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QFileInfo chosen(dlg.m_strResult);
    // Splits the result for ShowNewFile, which adds the extension again: /data/A/2023.x gives
    // folder /data/A and year 2023.
    ShowNewFile(chosen.absolutePath(), chosen.completeBaseName());
}

void CLoginDlg::RunNewYearFileDialog(const QString& strFolder)
{
    CNewYearFileDlg dlg(m_app, strFolder, this);
    dlg.exec();
    // Whether a file was created is told by m_strCreatedYear, not by how the dialog was closed.
    if (!dlg.m_strCreatedYear.isEmpty())
        ShowNewFile(dlg.m_strCreatedFolder, dlg.m_strCreatedYear);
}

void CLoginDlg::ShowNewFile(const QString& strFolder, const QString& strYear)
{
    const QString folder = withoutTrailingSeparator(strFolder);
    // The root moves only for a folder outside it, so a file created below the current root keeps
    // the tree as wide as it was.
    if (!liesInFolder(folder, m_strRootDir))
        SetRoot(folder);
    // A set found by the search may name its year file in capitals (2023.GZD).
    SetSelectPath(ResolvePathCase(QDir(folder).filePath(strYear + QLatin1Char('.') + m_app.DataExt())));
    // Set before the refill, because OnSelChanged preselects the operator from this number.
    m_strOperatorNo = QStringLiteral("101");
    m_pTree->Refill();
}

// Deletes the selected year file once operator 101 of that same file has been confirmed by
// password. Nothing is removed until the file, the operator, the password and the user's answer
// have all passed, in this order.
void CLoginDlg::OnDelete()
{
    QString file;
    if (!m_pTree->GetSelectedFile(file)) {
        ShowMessage(QStringLiteral("未选择年度数据文件！"), Msg::IconError);
        m_pTree->setFocus();
        return;
    }
    if (m_pOperators->currentIndex() < 0) {
        ShowMessage(QStringLiteral("未选择操作员！"), Msg::IconWarning);
        return;
    }
    if (m_pOperators->currentText().section(QLatin1Char(' '), 0, 0) != QLatin1String("101")) {
        ShowMessage(QStringLiteral("请选择系统管理操作员“101”，并输入其口令！"), Msg::IconError);
        m_pOperators->setFocus();
        return;
    }
    const bool bOpened = m_env.Open(file, QStringLiteral("101"), true, m_app.DataExt());
    // Opened only to load the operator's data, and closed at once so that this dialog's own use
    // does not stand in the way of the exclusive use below. The number and password are read from
    // m_env afterwards.
    m_env.Close();
    if (!bOpened) {
        m_pTree->setFocus();
        return;
    }
    // Opening as 101 can end with another operator when the file has no such entry, so the number
    // is compared before the password.
    if (m_env.GetOperatorNo() != QLatin1String("101")) {
        ShowMessage(QStringLiteral("该年度文件中无操作员列表！"), Msg::IconError);
        return;
    }
    if (!CheckOperatorPassword(m_env.GetPassword(), m_env.GetPasswordHash(), m_pPassword->text())) {
        ShowMessage(QStringLiteral("系统操作员口令有误，请重输！"), Msg::IconError);
        m_pPassword->setFocus();
        return;
    }
    if (ShowMessage(QStringLiteral("真的要删除下列数据文件吗？\n\t%1").arg(file),
                    Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return;
    // Removing a file in use would succeed here: the exclusive use tells.
    ExclusiveFileUse use(file);
    // If the exclusive use is not held, remove is not even tried. The object lives to the end of
    // the method, so the use also covers the removal.
    if (!use.isHeld() || !QFile::remove(file)) {
        ShowMessage(QStringLiteral("删除数据文件失败，可能是别人正在使用该数据文件！"), Msg::IconError);
        return;
    }
    ShowMessage(QStringLiteral("下列数据文件已被删除！\n\t%1").arg(file), Msg::IconInformation);
    // The deleted item's path without its last text is its parent, which is selected next: root,
    // A, "2023 年" becomes root, A. It must be read before the refill rebuilds the items.
    m_pTree->GetItemPath(m_pTree->m_arrSelectPath);
    m_pTree->m_arrSelectPath.removeLast();
    m_pTree->Refill();
}
