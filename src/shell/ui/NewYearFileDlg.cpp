/*
 * Lists the year files of a folder, creates a file for a new year and deletes existing ones. Each
 * change of the folder refills the list, and the list in turn decides whether the typed year may
 * be created. Creation runs from CheckOK, which asks and prepares the folder, to CreateYearFile,
 * which builds the file from a source year if there is one and may then run Transfer from that
 * same source. Deletion goes from the Delete key to OnDeleteYear, which demands operator 101's
 * password, a confirmation and exclusive use of the file before removing it.
 */
#include "shell/ui/NewYearFileDlg.h"

#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "common/ui/FolderBrowseDlg.h"
#include "common/ui/QkEdit.h"
#include "common/ui/WaitBox.h"
#include "platform/FileUse.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/PathCase.h"
#include "shell/FileCompaction.h"
#include "shell/Leftovers.h"
#include "shell/NewYearFile.h"
#include "module/OperatorPassword.h"
#include "shell/QkApp.h"
#include "shell/YearEndTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by the check made before the folder is prepared and by the result of the build itself, so
// both refusals read alike.
QString pathTooLongMessage(const QString& strFile)
{
    return QStringLiteral("创建年度文件“%1” 失败！\n路径太长，请选用路径较短的账套文件夹。").arg(strFile);
}
} // namespace

CNewYearFileDlg::CNewYearFileDlg(CQkApp& app, const QString& strFolder, QWidget* pParent)
    : CQkDlg(813, pParent), m_app(app), m_pFolder(new CQkEdit(this)), m_pYear(new CQkEdit(this)),
      m_pList(new QListWidget(this)), m_pNew(new QPushButton(QStringLiteral("&N.新建"), this))
{
    setWindowTitle(QStringLiteral("建立新年度数据文件"));
    // The limit is of GBK bytes, and a longer paste is refused whole rather
    // than cut to another folder's name.
    m_pFolder->SetInputType(QStringLiteral("MDBSTRING"), kFolderBytes);
    m_pFolder->setText(strFolder);
    m_pYear->SetInputType(QStringLiteral("STRING DIGIT"));
    m_pYear->setMaxLength(4);
    m_pList->setSortingEnabled(true);
    auto* pBrowse = new QPushButton(QStringLiteral("&B"), this);
    // Push buttons in a dialog are auto-default unless told otherwise. Switching that off here and
    // for the close button keeps Enter from pressing them.
    pBrowse->setAutoDefault(false);
    auto* pClose = new QPushButton(QStringLiteral("&X.关闭"), this);
    pClose->setAutoDefault(false);

    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(QStringLiteral("账套文件夹："), this), 0, 0);
    pGrid->addWidget(m_pFolder, 0, 1);
    pGrid->addWidget(pBrowse, 0, 2);
    pGrid->addWidget(new QLabel(QStringLiteral("年度："), this), 1, 0);
    pGrid->addWidget(m_pYear, 1, 1);
    auto* pNotes = new QVBoxLayout;
    auto* pNote = new QLabel(QStringLiteral("    注意：当建立了新年度文件后，请使用年末转账功能转账。\n"
                                            "    删除年度文件之前请做好备份。"),
                             this);
    pNote->setWordWrap(true);
    pNotes->addWidget(pNote);
    pNotes->addWidget(new QLabel(QStringLiteral("删除: Delete"), this));
    pNotes->addStretch();
    pNotes->addWidget(m_pNew);
    pNotes->addWidget(pClose);
    auto* pMiddle = new QHBoxLayout;
    pMiddle->addWidget(m_pList, 1);
    pMiddle->addLayout(pNotes, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pMiddle);
    // Tab reads the dialog as laid out, the buttons under the notes last.
    const QList<QWidget*> order = {m_pFolder, pBrowse, m_pYear, m_pList, m_pNew, pClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // textEdited does not fire for setText, so code that sets the folder itself, such as OnBrowse,
    // has to call OnFolderChanged afterwards. The year edit uses textChanged instead, which also
    // reports a clear() from code.
    connect(m_pFolder, &QLineEdit::textEdited, this, &CNewYearFileDlg::OnFolderChanged);
    // A refused text is edited first and put back after: the list follows the folder kept.
    connect(m_pFolder, &CQkEdit::textRefused, this, &CNewYearFileDlg::OnFolderRefused);
    connect(m_pYear, &QLineEdit::textChanged, this, &CNewYearFileDlg::OnYearChanged);
    connect(pBrowse, &QPushButton::clicked, this, &CNewYearFileDlg::OnBrowse);
    connect(m_pNew, &QPushButton::clicked, this, &CNewYearFileDlg::accept);
    connect(pClose, &QPushButton::clicked, this, &CNewYearFileDlg::reject);
    resize(520, 320);
    OnFolderChanged();
}

QStringList CNewYearFileDlg::Years() const
{
    QStringList years;
    for (int i = 0; i < m_pList->count(); ++i)
        years.append(m_pList->item(i)->text());
    return years;
}

QString CNewYearFileDlg::Folder() const
{
    // Forward slashes are used from here on, so the paths built with QDir and by plain joining
    // agree.
    return QDir::fromNativeSeparators(m_pFolder->text().trimmed());
}

void CNewYearFileDlg::Refill()
{
    m_pList->clear();
    m_pList->addItems(ListYearFiles(Folder(), m_app.DataExt()));
}

void CNewYearFileDlg::OnFolderChanged()
{
    m_pYear->clear();
    Refill();
    // Needed although clear() may already have triggered it: that call saw the old folder's list,
    // and an edit that was already empty triggers nothing.
    OnYearChanged();
}

void CNewYearFileDlg::OnFolderRefused(const QString& strText)
{
    OnFolderChanged();
    // The limit counts bytes, not characters: 131 Chinese characters take 262 bytes in GBK and
    // exceed 260. A text refused for another reason gets no message here.
    if (GbkLength(strText) > kFolderBytes)
        ShowMessage(QStringLiteral("账套文件夹名不能超过%1个字节！").arg(kFolderBytes), Msg::IconWarning);
}

void CNewYearFileDlg::OnYearChanged()
{
    const QString year = m_pYear->text();
    // Comparing as text gives the numeric order because the length is fixed at four digits: "1989"
    // is refused and "1990" accepted. A year already listed is refused too, so an existing file is
    // not offered for creation.
    m_pNew->setEnabled(year.size() == 4 && year >= QLatin1String("1990") && !Years().contains(year));
}

void CNewYearFileDlg::OnBrowse()
{
    CFolderBrowseDlg dlg(Folder(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_pFolder->setText(dlg.GetFolder());
    OnFolderChanged();
}

bool CNewYearFileDlg::CheckOK()
{
    const QString year = m_pYear->text();
    // Repeats the button's condition, so an accept that arrives by another way than the enabled
    // button creates nothing either.
    if (year.size() != 4 || year < QLatin1String("1990") || Years().contains(year))
        return false;
    const QString typed = Folder();
    if (ShowMessage(QStringLiteral("真的要在：\n%1\n位置下建立%2年的数据文件吗？").arg(typed, year),
                    Msg::YesNo | Msg::DefButton2 | Msg::IconQuestion) != Msg::IdYes)
        return false;
    // Refused before any folder level is made for it.
    const QString planned = QDir(typed).filePath(year + QLatin1Char('.') + m_app.DataExt());
    if (!YearFileFitsEngine(planned)) {
        ShowMessage(pathTooLongMessage(planned), Msg::IconError);
        return false;
    }
    // From here the normalized folder is used instead of the typed one; an empty result means that
    // the name cannot be used.
    const QString folder = NormalizeAccountFolder(typed);
    if (folder.isEmpty()) {
        ShowMessage(QStringLiteral("账套文件夹名无效！"), Msg::IconError);
        return false;
    }
    if (CreateYearFile(folder, year.toInt())) {
        m_strCreatedFolder = folder;
        m_strCreatedYear = year;
        // The refill brings the new file into the list. OnYearChanged must come after it, so that
        // the button is disabled for the year that now exists.
        Refill();
        const QList<QListWidgetItem*> items = m_pList->findItems(year, Qt::MatchExactly);
        if (!items.isEmpty())
            m_pList->setCurrentItem(items.first());
        OnYearChanged();
    }
    m_pYear->setFocus();
    return false;
}

// Makes folder/<year>.<ext>, whole or not at all (BuildYearFile).
bool CNewYearFileDlg::CreateYearFile(const QString& strFolder, int nYear)
{
    const QString ext = m_app.DataExt();
    // Joined without a separator, so strFolder must end in one: "D:/data/" and 2024 give
    // "D:/data/2024." plus the extension.
    const QString file = QStringLiteral("%1%2.%3").arg(strFolder, QString::number(nYear), ext);
    const QString createFailed = QStringLiteral("创建年度文件“%1” 失败！").arg(file);
    const QStringList years = Years();
    CWaitBox wait;
    const QString source = ChooseSourceYear(years, nYear);
    const QString sourceFile = QStringLiteral("%1%2.%3").arg(strFolder, source, ext);
    // Stays unopened when the folder has no year file, and BuildYearFile then gets a null source.
    // Otherwise it remains open until the method ends, because the transfer below reads from it
    // again.
    Database src;
    if (!years.isEmpty() && !OpenDatabase(&src, sourceFile)) {
        wait.Hide();
        ShowMessage(QStringLiteral("打开年度文件“%1” 失败！").arg(sourceFile), Msg::IconError);
        return false;
    }
    QString detail;
    const NewYearResult result = BuildYearFile(m_app, file, nYear, years.isEmpty() ? nullptr : &src, &detail);
    wait.Hide();
    switch (result) {
    case NewYearResult::Created:
        break;
    case NewYearResult::Busy:
        ShowMessage(FileInUseMessage(file), Msg::IconError);
        return false;
    case NewYearResult::PathTooLong:
        ShowMessage(pathTooLongMessage(file), Msg::IconError);
        return false;
    case NewYearResult::CopyFailed:
        ShowMessage(QStringLiteral("从年度文件“%1”拷贝信息失败！").arg(sourceFile), Msg::IconError);
        return false;
    case NewYearResult::CreateFailed:
        // The detail is added on a line of its own only if the build supplied one.
        ShowMessage(detail.isEmpty() ? createFailed : createFailed + QLatin1Char('\n') + detail,
                    Msg::IconError);
        return false;
    }
    // Without a source year there is nothing to transfer, so the question below is left out.
    if (years.isEmpty()) {
        ShowMessage(QStringLiteral("年度文件“%1” 创建成功！").arg(file), Msg::IconInformation);
        return true;
    }
    const int answer = ShowMessage(QStringLiteral("年度文件“%1” 创建成功！\n\n要执行%2─→%3年数据结转吗？")
                                       .arg(file, source, QString::number(nYear)),
                                   Msg::YesNoCancel | Msg::IconQuestion);
    Database db;
    if (answer == Msg::IdYes && OpenDatabase(&db, file)) {
        wait.Show();
        const QStringList failed = Transfer(&src, &db);
        wait.Hide();
        if (failed.isEmpty())
            ShowMessage(QStringLiteral("结转完毕！"), Msg::IconInformation);
        else
            ShowMessage(QStringLiteral("下列项目未能结转：\n") + failed.join(QLatin1Char('\n')),
                        Msg::IconError);
    }
    // True means that the file was made. Declining the transfer, or items that failed in it, does
    // not alter that.
    return true;
}

QStringList CNewYearFileDlg::Transfer(Database* pSrc, Database* pDst)
{
    QList<int> codes;
    QStringList names, tables;
    m_app.GetTransferItems(&codes, &names, &tables);
    QStringList failed;
    QHash<int, QString> reasons;
    // codes and names run in parallel, so a failed code's position in codes gives its name: with
    // codes 3, 7, 9 a failed 7 takes names[1]. An item without a recorded reason gets an empty
    // one.
    for (const int nCode : CYearEndTransfer::TransferItems(m_app, codes, pSrc, pDst, {}, &reasons))
        failed.append(
            CYearEndTransfer::FailedItemLine(names.value(codes.indexOf(nCode)), reasons.value(nCode)));
    return failed;
}

void CNewYearFileDlg::keyPressEvent(QKeyEvent* pEvent)
{
    // Taken as a deletion only while the list has the focus and a current row; otherwise the key
    // goes on to the base class.
    if (pEvent->key() == Qt::Key_Delete && m_pList->hasFocus() && m_pList->currentItem()) {
        OnDeleteYear();
        return;
    }
    CQkDlg::keyPressEvent(pEvent);
}

void CNewYearFileDlg::OnDeleteYear()
{
    const QListWidgetItem* pItem = m_pList->currentItem();
    if (!pItem)
        return;
    const QString year = pItem->text();
    // Listed from a file named in any letters (2023.GZD): that file goes.
    const QString file = ResolvePathCase(QDir(Folder()).filePath(year + QLatin1Char('.') + m_app.DataExt()));

    // Only the system manager may delete a year's data, as in the login dialog.
    CQkEnvironment env;
    if (!env.Open(file, QStringLiteral("101"), true, m_app.DataExt()))
        return;
    // Closed at once so that this check does not itself hold the file when exclusive use is
    // requested below. The operator number and password data are still read from env after the
    // close.
    env.Close();
    if (env.GetOperatorNo() != QLatin1String("101")) {
        ShowMessage(QStringLiteral("该年度文件中无操作员列表！"), Msg::IconError);
        return;
    }
    bool bOk = false;
    const QString typed =
        QInputDialog::getText(this, windowTitle(), QStringLiteral("请输入系统管理操作员“101”的口令："),
                              QLineEdit::Password, QString(), &bOk);
    // bOk tells a cancelled prompt from an empty password; the empty one goes on to the password
    // check.
    if (!bOk)
        return;
    if (!CheckOperatorPassword(env.GetPassword(), env.GetPasswordHash(), typed)) {
        ShowMessage(QStringLiteral("系统操作员口令有误，请重输！"), Msg::IconError);
        return;
    }
    if (ShowMessage(QStringLiteral("%1\n真的要删除此年度数据文件吗？").arg(file),
                    Msg::YesNo | Msg::DefButton2 | Msg::IconQuestion) != Msg::IdYes)
        return;
    const QString failed = QStringLiteral("删除年度数据文件：\n%1\n失败！").arg(file);
    // Removing a file in use would succeed here: the exclusive use tells. The
    // year open in this program is in use by it, not by another user.
    ExclusiveFileUse use(file);
    if (!use.isHeld()) {
        const CQkEnvironment& open = m_app.YearFile();
        // QFileInfo compares the files meant rather than the texts, so another spelling of the
        // open file's path still counts as this program's own.
        const bool bOwn = open.IsOpen() && QFileInfo(open.GetFileName()) == QFileInfo(file);
        // Without a lock file (a folder nothing can be written in) nobody
        // else need have the file, and nothing can be removed there either.
        ShowMessage(bOwn || !use.isInUse() ? failed : FileInUseMessage(file), Msg::IconError);
        return;
    }
    // The exclusive use lasts until the method returns and so covers both this step and the
    // removal of the file itself.
    RemoveLeftovers(file);
    if (!QFile::remove(file)) {
        ShowMessage(failed, Msg::IconError);
        return;
    }
    // takeItem only detaches the item, and the caller then owns it, hence the delete. The button
    // is re-evaluated afterwards because a typed year equal to the deleted one may now be created.
    delete m_pList->takeItem(m_pList->row(pItem));
    OnYearChanged();
}
