/*
 * Leads the user through a backup or a restore one step per press of OK, with m_nState as the
 * memory between presses. CheckOK runs the step for the current stage, moves the stage on only
 * when the step succeeded, and returns true when the dialog may end. A backup writes the archive
 * first and then copies it to m_strMedium, while a restore needs ChooseMedium to fill the source
 * list before OK is enabled. The steps relabel OK and rewrite the hint to announce what comes
 * next. The archive work itself is done by BackupRestore and CQkMDBBak.
 */
#include "shell/ui/BackupDlg.h"

#include "common/QkMDBBak.h"
#include "common/QkNumber.h"
#include "common/ui/FolderBrowseDlg.h"
#include "common/ui/QkEdit.h"
#include "common/ui/WaitBox.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "shell/BackupRestore.h"
#include "shell/FileVersion.h"
#include "shell/QkApp.h"
#include "platform/ui/FileTypeNames.h"
#include "platform/ui/PlainLabel.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Every paragraph of the hints begins with four blanks.
const QString kIndent(4, QLatin1Char(' '));

// File names are appended to the medium folder as plain text, so it must end with a slash:
// "/media/a" becomes "/media/a/", while "/" stays as it is.
QString withSlash(const QString& strFolder)
{
    return strFolder.endsWith(QLatin1Char('/')) ? strFolder : strFolder + QLatin1Char('/');
}

// The medium folder kept in the parameters file. Keeping it is a convenience:
// a parameters file that cannot be read or written costs only the default.
QString rememberedMedium(Database* pParamDb)
{
    try {
        return BackupRestore::ReadMediumFolder(pParamDb);
    } catch (const DatabaseError&) {
        // The home folder stands in when the parameters file cannot be read.
        return withSlash(QDir::homePath());
    }
}

void rememberMedium(Database* pParamDb, const QString& strFolder)
{
    try {
        BackupRestore::WriteMediumFolder(pParamDb, strFolder);
    } catch (const DatabaseError&) {
        // The next run proposes the default folder again.
    }
}
} // namespace

// nMode * 10 is the first stage of the mode, 0 for a backup and 10 for a restore. The stage
// numbers of the two modes never meet, so CheckOK can switch on the stage alone.
CBackupDlg::CBackupDlg(CQkApp& app, int nMode, QWidget* pParent)
    : CQkDlg(817, pParent), m_app(app), m_nMode(nMode), m_nState(nMode * 10),
      m_pHint(new QPlainTextEdit(this)), m_pTarget(new CQkEdit(this)),
      m_pSource(DropDownList::Extended(this)), m_pMedium(new PlainLabel(this)),
      m_pBrowse(new QPushButton(QStringLiteral("&B.浏览"), this)),
      m_pOk(new QPushButton(QStringLiteral("&S.确认"), this)),
      m_pCancel(new QPushButton(QStringLiteral("&X.取消"), this)),
      m_pFileBox(new QPushButton(QStringLiteral("&F.文件框"), this))
{
    CQkEnvironment& env = app.YearFile();
    // Worked out once and kept apart from the edit, so that ChooseMedium can put the same name
    // behind another folder.
    m_strTargetName = BackupRestore::ProposedTargetName(env.GetUnitName(), QDate::currentDate(),
                                                        env.GetYear(), app.DataExt());

    m_pHint->setReadOnly(true);
    m_pTarget->SetInputType(QStringLiteral("STRING NOT :*?\"<>|"));
    m_pTarget->setMaxLength(260);
    auto* pTargetLabel = new QLabel(QStringLiteral("备份件："), this);
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(QStringLiteral("操作提示"), this), 0, 0, 1, 2);
    pGrid->addWidget(m_pHint, 1, 0, 1, 2);
    pGrid->addWidget(pTargetLabel, 2, 0);
    pGrid->addWidget(m_pTarget, 2, 1);
    pGrid->addWidget(m_pSource, 3, 0, 1, 2);
    pGrid->addWidget(m_pMedium, 4, 0, 1, 2);
    auto* pButtons = new QHBoxLayout;
    for (QPushButton* pButton : {m_pBrowse, m_pOk, m_pCancel, m_pFileBox})
        pButtons->addWidget(pButton);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pButtons);
    connect(m_pBrowse, &QPushButton::clicked, this, &CBackupDlg::OnBrowse);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pFileBox, &QPushButton::clicked, this, &CBackupDlg::OnFileBox);
    connect(m_pSource, &QComboBox::activated, this, &CBackupDlg::OnSourceCloseUp);
    // A pick is told by activated; a list closed with nothing chosen says so.
    connect(m_pSource, &DropDownList::closedUp, this, [this] {
        // With an entry current there is nothing to do here; handling it as well would describe a
        // picked archive twice.
        if (m_pSource->currentIndex() < 0)
            OnSourceCloseUp();
    });

    // Browsing and the target edit stay off until WriteArchive has produced something to copy.
    if (m_nMode == 0) {
        setWindowTitle(QStringLiteral("数据备份"));
        m_pSource->hide();
        m_pSource->setEnabled(false);
        m_pBrowse->setEnabled(false);
        m_pTarget->setEnabled(false);
        m_pOk->setText(QStringLiteral("&S.卸出数据"));
        // The suffix is added to the full file name: "/d/2024.x" gives "/d/2024.x.bak". In stage 0
        // the target edit shows this path, and later the path of the copy.
        m_strArchivePath = env.GetDatabase()->path() + QStringLiteral(".bak");
        m_pTarget->setText(m_strArchivePath);
        m_strMedium = withSlash(QFileInfo(env.GetDatabase()->path()).absolutePath());
        setHint(kIndent + QStringLiteral("备份数据前应当先从数据库中卸出数据，请按“卸出数据”按扭卸出数据。"));
    } else {
        setWindowTitle(QStringLiteral("数据恢复"));
        pTargetLabel->hide();
        m_pTarget->hide();
        m_pTarget->setEnabled(false);
        // OK is enabled by ChooseMedium once it has found an archive.
        m_pOk->setEnabled(false);
        m_pOk->setText(QStringLiteral("&S.拷贝"));
        m_strMedium = rememberedMedium(&app.ParamFile());
        setHint(kIndent + QStringLiteral(
                              "恢复数据前应当先从存储介质中选择备份文件，请按“浏览”按扭选择备份文件所处的位置"
                              "（即所处的文件夹）。"));
    }
    m_pMedium->setText(m_strMedium);
}

void CBackupDlg::setHint(const QString& strHint)
{
    // Hint() returns the text with its "\r\n" line ends; the edit gets a copy with plain "\n".
    m_strHint = strHint;
    m_pHint->setPlainText(QString(strHint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString CBackupDlg::archiveKilobytes(const QString& strPath) const
{
    // The division is done in integers before the conversion, so part of a kilobyte is dropped:
    // 2047 bytes count as 1. A missing file has size 0 and shows as 0.
    return FormatNumber(double(QFileInfo(strPath).size() / 1024), 0, 0, 0, false);
}

// False keeps the dialog open. A failed step leaves m_nState alone, so the next OK tries the same
// step again.
bool CBackupDlg::CheckOK()
{
    switch (m_nState) {
    case 0:
        if (WriteArchive())
            m_nState = 1;
        break;
    // Both stages copy, which lets the user make one copy after another; 取消 ends the series.
    case 1:
    case 2:
        if (CopyToMedium())
            m_nState = 2;
        break;
    case 10:
        if (Restore())
            m_nState = 11;
        // A data file that could not be put back leaves nothing open: only a
        // new login goes on from here.
        if (!m_app.YearFile().GetDatabase()->isOpen())
            return true;
        break;
    // Stage 11: the restore is done and OK ends the dialog.
    default:
        return true;
    }
    m_pMedium->setText(m_strMedium);
    return false;
}

void CBackupDlg::reject()
{
    // After a restore the data file must be opened anew: only OK is left.
    if (m_nState == 11)
        return;
    CQkDlg::reject();
}

bool CBackupDlg::WriteArchive()
{
    // Declared outside the block because the wait box and the archive writer must be gone before
    // the result is used.
    bool bSaved = false;
    {
        CWaitBox wait;
        CQkMDBBak bak(m_app.YearFile().GetDatabase(), m_app.BakIdentity());
        bak.SetPasswords(BackupRestore::ArchivePasswords());
        bSaved = bak.SaveArchive(m_strArchivePath);
    }
    if (!bSaved)
        return false;
    m_pBrowse->setEnabled(true);
    m_pTarget->setEnabled(true);
    m_pOk->setText(QStringLiteral("&S.拷贝"));
    // Up to here the medium was the data file's own folder; from now on it is the one remembered
    // from earlier runs.
    m_strMedium = rememberedMedium(&m_app.ParamFile());
    // The default medium is a folder here, not a floppy drive: the hint names it.
    setHint(kIndent + QStringLiteral("已成功地卸出数据！\r\n") + kIndent +
            QStringLiteral("备份件长度为：%1千字节。\r\n").arg(archiveKilobytes(m_strArchivePath)) + kIndent +
            QStringLiteral("准备好备份介质，系统为您默认“%1”，").arg(QDir::toNativeSeparators(m_strMedium)) +
            QStringLiteral("若不是默认备份介质，请按“浏览”按扭找出您的备份文件存放位置。") +
            QStringLiteral("然后请按“拷贝”按扭拷贝备份文件。\r\n") + kIndent +
            QStringLiteral("此时您也可以使用其它备份工具将文件“%1”拷贝到您的介质上").arg(m_strArchivePath) +
            QStringLiteral("(如光盘刻录程序)，若这样，现在您即可退出！"));
    m_pTarget->setText(m_strMedium + m_strTargetName);
    return true;
}

// Copies the archive to the path in the target edit. With the medium "/m/", the name "a.bak"
// becomes "/m/a.bak", while an absolute path is kept as typed. On failure the hint is left as it
// was.
bool CBackupDlg::CopyToMedium()
{
    // A bare name goes onto the medium shown, not beside the program's
    // current folder, the data file's.
    m_pTarget->setText(QDir(m_strMedium).absoluteFilePath(m_pTarget->text()));
    bool bCopied = false;
    {
        CWaitBox wait;
        bCopied = BackupRestore::CopyToMedium(m_strArchivePath, m_strMedium, m_pTarget->text(),
                                              {m_app.YearFile().GetDatabase()->path(),
                                               m_app.GetLogDatabase()->path(), m_app.ParamFile().path()});
    }
    if (bCopied)
        setHint(
            kIndent +
            QStringLiteral("备份成功，若还想拷贝一个备件，请更换存储介质(或位置)后，再按“拷贝”按扭拷贝！"));
    return bCopied;
}

void CBackupDlg::OnBrowse()
{
    CFolderBrowseDlg dlg(m_strMedium, this);
    if (dlg.exec() == QDialog::Accepted)
        ChooseMedium(dlg.GetFolder());
}

// Rebuilds the target from the proposed name, so a name typed into the edit is lost when the
// medium changes. In a backup that is the whole effect.
void CBackupDlg::ChooseMedium(const QString& strFolder)
{
    m_strMedium = withSlash(strFolder);
    m_pTarget->setText(m_strMedium + m_strTargetName);
    rememberMedium(&m_app.ParamFile(), m_strMedium);
    m_pMedium->setText(m_strMedium);
    if (m_nState != 10)
        return;
    QStringList archives;
    {
        CWaitBox wait;
        archives = BackupRestore::FindArchives(m_app.YearFile().GetDatabase(), m_strMedium, m_app.DataExt(),
                                               m_app.BakIdentity());
    }
    // Archives from a folder chosen before must not stay in the list. If none are found, browsing
    // remains enabled and another folder can be tried.
    m_pSource->clear();
    m_pSource->addItems(archives);
    if (archives.isEmpty())
        return;
    m_pSource->setCurrentIndex(0);
    // The first find settles the folder: from here the user picks among the listed archives.
    m_pBrowse->setEnabled(false);
    m_pOk->setEnabled(true);
    m_pOk->setText(QStringLiteral("&S.恢复数据"));
    // setCurrentIndex does not emit activated, so the first archive is described by a direct call.
    OnSourceCloseUp();
}

// A box to look at and manage the files of the medium, not to choose one:
// it has no Open button, and nothing is read back.
void CBackupDlg::OnFileBox()
{
    QFileDialog dlg(this, QString(), m_strMedium);
    UseProgramFileDialog(&dlg);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // If the dialog has no such button box among its children, it is shown unchanged.
    if (const auto* pButtons = dlg.findChild<QDialogButtonBox*>())
        if (QPushButton* pOpen = pButtons->button(QDialogButtonBox::Open))
            pOpen->hide();
    dlg.exec();
}

// Replaces the hint only for a usable archive. After a warning the old hint stays and OK stays
// enabled, which is why Restore checks the archive again.
void CBackupDlg::OnSourceCloseUp()
{
    if (m_pSource->currentIndex() < 0) {
        ShowMessage(QStringLiteral("未选择源文件！"), Msg::IconWarning);
        return;
    }
    bool bValid = false;
    const QString hint = BackupRestore::ArchiveDescription(
        m_app.YearFile().GetDatabase(), m_pSource->currentText(), m_app.BakIdentity(), &bValid);
    if (!bValid) {
        ShowMessage(QStringLiteral("所选择源文件，不是可用备份件！"), Msg::IconWarning);
        return;
    }
    setHint(hint);
}

bool CBackupDlg::Restore()
{
    // An empty list is refused without a message; a list with nothing selected gets a warning.
    if (m_pSource->count() == 0)
        return false;
    if (m_pSource->currentIndex() < 0) {
        ShowMessage(QStringLiteral("未选择源文件！"), Msg::IconWarning);
        return false;
    }
    const QString path = m_pSource->currentText();
    const QkBakIdentity identity = m_app.BakIdentity();
    bool bValid = false;
    // Only bValid matters here; the description is dropped.
    BackupRestore::ArchiveDescription(m_app.YearFile().GetDatabase(), path, identity, &bValid);
    if (!bValid) {
        ShowMessage(QStringLiteral("所选择源文件，不是可用备份件！"), Msg::IconWarning);
        return false;
    }
    BackupRestore::RestoreResult result;
    {
        CWaitBox wait;
        // The callback lets the restore have the application create its system tables in a
        // database handed to it, without BackupRestore knowing the application.
        result = BackupRestore::Restore(
            m_app.YearFile().GetDatabase(), path, identity,
            [this](Database* pDb) { m_app.CreateSystemTables(pDb); },
            {.m_nMajor = m_app.GetDbMajorVersion(), .m_nMinor = m_app.GetDbMinorVersion()});
    }
    // CheckOK looks next at whether the data file is open, and so tells a harmless failure from
    // one that needs a new login.
    if (result != BackupRestore::RestoreResult::Restored)
        return false;
    // Nothing that could start another step may stay enabled. CheckOK sets stage 11 after this
    // returns, and reject() then refuses to close the dialog.
    m_pCancel->setEnabled(false);
    m_pSource->setEnabled(false);
    m_pBrowse->setEnabled(false);
    m_pFileBox->setEnabled(false);
    m_pOk->setText(QStringLiteral("&S.重新注册"));
    return true;
}
