/*
 * Edits the unit information of a year file together with the log switch and the routine-backup
 * settings. The constructor fills the controls from the environment, the application and
 * CRoutineBackup; nothing is written before CheckOK. CheckOK first refuses blank names, then
 * updates the database, and only after that succeeds brings the environment object, the log and
 * the backup settings into line. The backup controls follow the automatic or manual choice through
 * OnBackupModeChanged.
 */
#include "shell/ui/YearInfoDlg.h"

#include "common/QkLogTask.h"
#include "common/ui/FolderBrowseDlg.h"
#include "common/ui/QkEdit.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "shell/QkApp.h"
#include "shell/RoutineBackup.h"
#include "platform/ui/DropDownList.h"
#include "platform/ui/PlainLabel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// An edit of at most nBytes GBK bytes holding strText: the columns take no
// longer text, and a longer paste is refused whole, as in every other edit.
CQkEdit* makeEdit(const QString& strType, int nBytes, const QString& strText, QWidget* pParent)
{
    auto* pEdit = new CQkEdit(pParent);
    // The text goes in before the type and byte limit, so the stored value is in place when the
    // limit starts to apply.
    pEdit->setText(strText);
    pEdit->SetInputType(strType, nBytes);
    return pEdit;
}

bool isBlank(const QString& strText)
{
    // trimmed() also drops full-width spaces, so a name made of those alone counts as blank.
    return strText.trimmed().isEmpty();
}
} // namespace

CYearInfoDlg::CYearInfoDlg(CQkApp& app, CQkEnvironment* pEnv, QWidget* pParent)
    : CQkDlg(816, pParent), m_app(app), m_pEnv(pEnv),
      m_pUnit(makeEdit(QStringLiteral("MDBSTRING"), 40, pEnv->GetUnitName(), this)),
      m_pLegalRep(makeEdit(QStringLiteral("MDBSTRING"), 8, pEnv->GetLegalRep(), this)),
      m_pSupervisor(makeEdit(QStringLiteral("MDBSTRING"), 8, pEnv->GetSupervisor(), this)),
      m_pIdCode(makeEdit(QStringLiteral("MDBSTRING"), 10, pEnv->GetIdCode(), this)),
      m_pLogOn(new QRadioButton(QStringLiteral("开"), this)),
      m_pLogOff(new QRadioButton(QStringLiteral("关"), this)),
      m_pAutomatic(new QRadioButton(QStringLiteral("自动"), this)),
      m_pManual(new QRadioButton(QStringLiteral("手动"), this)), m_pFrequency(DropDownList::Extended(this)),
      m_pPlace(new CQkEdit(this)), m_pBrowse(new QToolButton(this))
{
    setWindowTitle(QStringLiteral("年度文件信息"));
    // Starting values for ReadSettings: automatic backup, and list index 1, once a week.
    int nMode = 1;
    int nTime = 1;
    QString place;
    CRoutineBackup(app.ProgramSettingsKey()).ReadSettings(&nMode, &nTime, &place);
    // A place remembered longer than the edit takes is shown as it is.
    m_pPlace->setText(place);
    m_pPlace->SetInputType(QStringLiteral("STRING NOT *?\"<>|"), 260);
    m_pFrequency->addItems(
        {QStringLiteral("每天一次"), QStringLiteral("每周一次"), QStringLiteral("每月一次")});
    // The stored number is the position in this list, since CheckOK writes currentIndex() back: 0
    // daily, 1 weekly, 2 monthly. Reordering the texts would change the meaning of saved settings.
    m_pFrequency->setCurrentIndex(nTime);
    // Two pairs of radio buttons, each exclusive on its own.
    for (const auto& [pFirst, pSecond] :
         {std::pair(m_pLogOn, m_pLogOff), std::pair(m_pAutomatic, m_pManual)}) {
        // All four buttons still have the dialog as parent when the checks are set below. Without
        // the groups Qt would treat them as one exclusive set, and checking a log button would
        // clear the backup mode.
        auto* pGroup = new QButtonGroup(this);
        pGroup->addButton(pFirst);
        pGroup->addButton(pSecond);
    }
    (nMode != 0 ? m_pAutomatic : m_pManual)->setChecked(true);
    (app.IsLogOn() ? m_pLogOn : m_pLogOff)->setChecked(true);
    m_pBrowse->setText(QStringLiteral("…"));

    auto* pFile = new QFormLayout;
    pFile->addRow(QStringLiteral("文    件:"), new PlainLabel(pEnv->GetFileName(), this));
    pFile->addRow(QStringLiteral("年    度:"), new QLabel(QString::number(pEnv->GetYear()), this));
    pFile->addRow(QStringLiteral("单位名称:"), m_pUnit);
    pFile->addRow(QStringLiteral("法人代表:"), m_pLegalRep);
    pFile->addRow(QStringLiteral("业务主管:"), m_pSupervisor);
    pFile->addRow(QStringLiteral("标 识 码:"), m_pIdCode);

    auto* pLogBox = new QGroupBox(QStringLiteral("操作日志"), this);
    auto* pLogRow = new QHBoxLayout(pLogBox);
    pLogRow->addWidget(m_pLogOn);
    pLogRow->addWidget(m_pLogOff);

    auto* pBackupBox = new QGroupBox(QStringLiteral("按例备份"), this);
    auto* pBackup = new QGridLayout(pBackupBox);
    pBackup->addWidget(m_pAutomatic, 0, 0);
    pBackup->addWidget(m_pManual, 0, 1);
    pBackup->addWidget(m_pFrequency, 0, 2);
    pBackup->addWidget(new QLabel(QStringLiteral("位置："), this), 1, 0);
    pBackup->addWidget(m_pPlace, 1, 1, 1, 2);
    pBackup->addWidget(m_pBrowse, 1, 3);

    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole);
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pFile);
    pLayout->addWidget(pLogBox);
    pLayout->addWidget(pBackupBox);
    pLayout->addWidget(pButtons);

    connect(pButtons, &QDialogButtonBox::accepted, this, &CYearInfoDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CYearInfoDlg::reject);
    connect(m_pAutomatic, &QRadioButton::toggled, this, &CYearInfoDlg::OnBackupModeChanged);
    connect(m_pBrowse, &QToolButton::clicked, this, &CYearInfoDlg::OnBrowsePlace);
    // The mode was set before toggled was connected, so the enabled states are brought into line
    // once by hand.
    OnBackupModeChanged();
}

void CYearInfoDlg::OnBackupModeChanged()
{
    const bool bAutomatic = m_pAutomatic->isChecked();
    m_pFrequency->setEnabled(bAutomatic);
    m_pPlace->setEnabled(bAutomatic);
    m_pBrowse->setEnabled(bAutomatic);
}

void CYearInfoDlg::OnBrowsePlace()
{
    CFolderBrowseDlg dlg(m_pPlace->text(), this);
    if (dlg.exec() == QDialog::Accepted)
        m_pPlace->setText(dlg.GetFolder());
}

bool CYearInfoDlg::CheckOK()
{
    // Each text is the front part of the message: 主体 gives 主体名不能为空！ The first blank field in this
    // order gets the message and the focus. m_pIdCode is not in the table and may stay empty.
    const std::pair<CQkEdit*, const char*> names[] = {
        {m_pUnit, "主体"}, {m_pLegalRep, "法人代表"}, {m_pSupervisor, "业务主管"}};
    for (const auto& [pEdit, name] : names) {
        if (isBlank(pEdit->text())) {
            ShowMessage(QStringLiteral("%1名不能为空！").arg(QString::fromUtf8(name)), Msg::IconError);
            pEdit->setFocus();
            return false;
        }
    }
    const QString unit = m_pUnit->text();
    const QString supervisor = m_pSupervisor->text();
    const QString legalRep = m_pLegalRep->text();
    const QString idCode = m_pIdCode->text();
    // The database comes first: if the update fails, the environment, the log and the settings
    // stay as they were and the dialog is not accepted. The values follow the column order NA, AN,
    // KJ, T1, not the order of the fields on screen.
    if (!RunAtBoundary([&] {
            m_pEnv->GetDatabase()->execute(QStringLiteral("Update Systab Set NA=?,AN=?,KJ=?,T1=?"),
                                           {unit, idCode, supervisor, legalRep});
        }))
        return false;
    // T13 is not edited here, so its present value is handed back unchanged.
    m_pEnv->SetUnitInfo(unit, supervisor, legalRep, m_pEnv->GetT13());
    m_pEnv->SetIdCode(idCode);
    // Logged before the switch is changed, so the entry falls under the setting still in force.
    CQkLogTask(2, QStringLiteral("修改主体及主管名为：") + unit + QStringLiteral(" 和 ") + supervisor);
    if (m_pLogOn->isChecked() != m_app.IsLogOn()) {
        RunAtBoundary([&] { CQkLogTask::ChangeLogSwitch(m_pLogOn->isChecked(), &m_app.ParamFile()); });
    }
    // Frequency and place are saved in manual mode too, although their controls are disabled then,
    // so the choice is not lost by switching to manual.
    CRoutineBackup(m_app.ProgramSettingsKey())
        .WriteSettings(m_pAutomatic->isChecked() ? 1 : 0, m_pFrequency->currentIndex(), m_pPlace->text());
    return true;
}
