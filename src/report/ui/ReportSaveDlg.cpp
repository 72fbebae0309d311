/*
 * Collects the number, name and 上报表号 of a mother table and a child table, with the group the mode
 * does not concern shown but disabled. The constructor settles the mother number, proposes or
 * loads the entries, and copies them into the edits through showFields. From then on the edits
 * hold the truth: CheckOK reads them back into m_mother and m_child, checks the groups in use, and
 * in the two modify modes also saves the change against m_listed. Messages go through refuse,
 * which puts the focus on the edit at fault.
 */
#include "report/ui/ReportSaveDlg.h"

#include "common/DbAccess.h"
#include "common/QkClassCode.h"
#include "common/ui/QkEdit.h"
#include "common/ui/ResourceIcon.h"
#include "platform/ErrorBoundary.h"
#include "platform/Gbk.h"
#include "platform/Message.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kPathChars = QStringLiteral("STRING 0123456789\\");
const QString kNameChars = QStringLiteral("MDBSTRING");

// Indexed by the mode number, so the order must follow the Mode enum: MODE_MODIFY_MOTHER, 3, picks
// "修改母表".
const char* const kTitles[] = {"保存母表", "新增母、子表", "新增子表", "修改母表", "修改子表"};

// The control number becomes the object name. The edit belongs to pParent until a layout puts it
// into a group.
CQkEdit* makeEdit(int nId, const QString& strType, int nMaxBytes, QWidget* pParent)
{
    auto* pEdit = new CQkEdit(pParent);
    pEdit->setObjectName(QString::number(nId));
    pEdit->SetInputType(strType, nMaxBytes);
    return pEdit;
}

// Lays out one label and edit per row, pairing labels[i] with edits[i], so labels must be at least
// as long as edits. Making the edit the label's buddy is what lets the label's "&1" style shortcut
// move the focus to it.
QGroupBox* makeGroup(const QString& strTitle, const QStringList& labels, const QList<CQkEdit*>& edits,
                     QWidget* pParent)
{
    auto* pGroup = new QGroupBox(strTitle, pParent);
    auto* pGrid = new QGridLayout(pGroup);
    for (int i = 0; i < edits.size(); ++i) {
        auto* pLabel = new QLabel(labels[i], pGroup);
        pLabel->setBuddy(edits[i]);
        pGrid->addWidget(pLabel, i, 0);
        pGrid->addWidget(edits[i], i, 1);
    }
    return pGroup;
}

// The number at the start of a text; 0 when it starts with none.
int leadingNumber(const QString& text)
{
    // Stopping at nine digits keeps the value within an int. "12\3" gives 12, "月" gives 0.
    qsizetype n = 0;
    while (n < text.size() && n < 9 && text[n].isDigit())
        ++n;
    return text.left(n).toInt();
}
} // namespace

// The path is stored with "\" between levels whichever slash the caller used, because proposeChild
// and the entry loads compare and look up paths in that form.
CReportSaveDlg::CReportSaveDlg(int nMode, int nNo, const QString& sSubNo, Database* pDb, QWidget* pParent)
    : CQkDlg(832, pParent), m_nMode(nMode), m_sSubNo(QString(sSubNo).replace(u'/', u'\\')), m_pDb(pDb),
      m_pMotherNo(makeEdit(1045, QStringLiteral("STRING DIGIT"), 4, this)),
      m_pMotherNa(makeEdit(1046, kNameChars, 60, this)), m_pMotherRpt(makeEdit(1047, kNameChars, 20, this)),
      m_pChildNo(makeEdit(1048, kPathChars, 15, this)), m_pChildNa(makeEdit(1049, kNameChars, 60, this)),
      m_pChildRpt(makeEdit(1050, kPathChars, 15, this))
{
    // The mode indexes kTitles below, so a value outside the enum would read past the array.
    Q_ASSERT(nMode >= MODE_SAVE_MOTHER && nMode <= MODE_MODIFY_CHILD);
    setWindowTitle(QString::fromUtf8(kTitles[nMode]));
    setWindowIcon(ResourceIcon(128));

    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));
    connect(pOk, &QPushButton::clicked, this, &CReportSaveDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CReportSaveDlg::reject);

    const QStringList motherLabels{QStringLiteral("&1.表    号："), QStringLiteral("&2.表    名："),
                                   QStringLiteral("&3.上报表号：")};
    const QStringList childLabels{QStringLiteral("&A.表    号："), QStringLiteral("&B.表    名："),
                                  QStringLiteral("&C.上报表号：")};
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        makeGroup(QStringLiteral("母表"), motherLabels, {m_pMotherNo, m_pMotherNa, m_pMotherRpt}, this));
    pLayout->addWidget(
        makeGroup(QStringLiteral("子表"), childLabels, {m_pChildNo, m_pChildNa, m_pChildRpt}, this));
    pLayout->addLayout(pButtons);

    // The number must be settled before proposeChild, which looks for siblings under
    // m_strMotherNo. With a new mother that is the next free report number, not nNo; in the other
    // modes it stays nNo.
    m_strMotherNo = QString::number(nNo);
    if (nMode == MODE_SAVE_MOTHER || nMode == MODE_NEW_MOTHER_AND_CHILD)
        m_strMotherNo = QString::number(CBbCatalogEntry::NextReportNo(pDb));
    if (nMode == MODE_NEW_MOTHER_AND_CHILD || nMode == MODE_NEW_CHILD)
        proposeChild();
    // Loaded under nNo even when a new number is proposed, so a save or a new mother starts from
    // the name and 上报表号 of the report the dialog was opened on.
    m_mother.Load(nNo, QString(), pDb);
    if (nMode == MODE_MODIFY_CHILD)
        m_child.Load(nNo, m_sSubNo, pDb);
    // Remembers the table under the number and path it was opened with, since the user may change
    // both. CheckOK hands this to Save as the entry to be changed, and later asks it whether the
    // table still stands as listed.
    if (isModify()) {
        const CBbCatalogEntry& shown = nMode == MODE_MODIFY_CHILD ? m_child : m_mother;
        m_listed =
            CBbCatalogEntry(nNo, nMode == MODE_MODIFY_CHILD ? m_sSubNo : QString(), shown.sNa, shown.srptNo);
        // The constructor call above does not take the save count, so it is copied separately.
        m_listed.nSaveCount = shown.nSaveCount;
    }
    // Disabled edits still show their texts, and CheckOK still reads them: a new child gets its
    // mother's number this way.
    for (CQkEdit* pEdit : {m_pMotherNo, m_pMotherNa, m_pMotherRpt})
        pEdit->setEnabled(hasMotherFields());
    for (CQkEdit* pEdit : {m_pChildNo, m_pChildNa, m_pChildRpt})
        pEdit->setEnabled(hasChildFields());
    showFields();
}

// Together with hasChildFields this decides which edits are enabled and which checks run in
// CheckOK, so the two cannot disagree. A new mother with child uses both groups.
bool CReportSaveDlg::hasMotherFields() const
{
    return m_nMode == MODE_SAVE_MOTHER || m_nMode == MODE_NEW_MOTHER_AND_CHILD ||
           m_nMode == MODE_MODIFY_MOTHER;
}

bool CReportSaveDlg::hasChildFields() const
{
    return m_nMode == MODE_NEW_MOTHER_AND_CHILD || m_nMode == MODE_NEW_CHILD || m_nMode == MODE_MODIFY_CHILD;
}

bool CReportSaveDlg::isModify() const
{
    return m_nMode == MODE_MODIFY_MOTHER || m_nMode == MODE_MODIFY_CHILD;
}

// The next free number below the given path, and for a new child table the
// greatest name among its siblings (GBK order, as the program compared).
void CReportSaveDlg::proposeChild()
{
    // Fetches the child tables of the mother at every level; the loop then keeps the direct
    // children of m_sSubNo.
    CBbCatalogArray rows;
    CBbCatalogEntry::LoadList(QStringLiteral("Where nNo=? And sSubNo<>''"), {leadingNumber(m_strMotherNo)},
                              rows, m_pDb);
    const QString prefix = m_sSubNo.isEmpty() ? QString() : m_sSubNo + u'\\';
    int nMax = 0;
    QByteArray greatest;
    for (const CBbCatalogEntry& row : rows) {
        // The part after the prefix must be non-empty and hold no further "\". With prefix "1\",
        // the rows "1\1" and "1\3" count, while "1\3\2" lies a level deeper and "2\1" belongs to
        // another branch; the proposal is then "1\4".
        const QString rest = row.sSubNo.mid(prefix.size());
        if (!row.sSubNo.startsWith(prefix) || rest.isEmpty() || rest.contains(u'\\'))
            continue;
        nMax = std::max(nMax, leadingNumber(rest));
        greatest = std::max(greatest, ToGbk(row.sNa));
    }
    // Without siblings nMax stays 0 and the first child gets number 1. The name falls back to "月"
    // when no sibling gave one or the mother is new as well.
    m_child.sSubNo = prefix + QString::number(nMax + 1);
    m_child.sNa = m_nMode == MODE_NEW_CHILD && !greatest.isEmpty() ? FromGbk(greatest) : QStringLiteral("月");
}

void CReportSaveDlg::showFields()
{
    m_pMotherNo->setText(m_strMotherNo);
    m_pMotherNa->setText(m_mother.sNa);
    m_pMotherRpt->setText(m_mother.srptNo);
    m_pChildNo->setText(m_child.sSubNo);
    m_pChildNa->setText(m_child.sNa);
    m_pChildRpt->setText(m_child.srptNo);
}

// Returns false so that a check in CheckOK can show its message and fail in one statement.
bool CReportSaveDlg::refuse(const QString& strMessage, CQkEdit* pFocus)
{
    ShowMessage(strMessage, Msg::IconError);
    pFocus->setFocus();
    return false;
}

// The entries are rebuilt from the edits first, so that the checks, the save and the caller see
// the same values. The mother's number is the leading number of its text, and the child takes it
// over, which ties the child to the mother shown.
bool CReportSaveDlg::CheckOK()
{
    m_strMotherNo = m_pMotherNo->text();
    m_mother =
        CBbCatalogEntry(leadingNumber(m_strMotherNo), QString(), m_pMotherNa->text(), m_pMotherRpt->text());
    m_child = CBbCatalogEntry(m_mother.nNo, m_pChildNo->text(), m_pChildNa->text(), m_pChildRpt->text());
    if (hasMotherFields()) {
        if (m_strMotherNo.isEmpty())
            return refuse(QStringLiteral("母表号不能为空！"), m_pMotherNo);
        if (m_mother.nNo <= 0)
            return refuse(QStringLiteral("母表号应为大于 0 的数！"), m_pMotherNo);
        if (m_mother.sNa.isEmpty())
            return refuse(QStringLiteral("母表名不能为空！"), m_pMotherNa);
        // A new report under a number another holds would replace that
        // report, its layout and passwords, without a word.
        if (CBbCatalogEntry taken;
            m_nMode != MODE_MODIFY_MOTHER && taken.Load(m_mother.nNo, QString(), m_pDb))
            return refuse(QStringLiteral("该报表已存在！"), m_pMotherNo);
    }
    if (hasChildFields()) {
        if (m_child.sSubNo.isEmpty())
            return refuse(QStringLiteral("子表号不能为空！"), m_pChildNo);
        if (!IsValidClassCode(m_child.sSubNo, -1, u'\\'))
            return refuse(QStringLiteral("子表号不正确！"), m_pChildNo);
        // A child table at the first level has an empty parent code and needs no lookup. A deeper
        // one, such as "1\2", is accepted once "1" exists under the same mother number.
        const QString parent = GetParentCode(m_child.sSubNo, u'\\');
        CBbCatalogEntry parentEntry;
        if (!parent.isEmpty() && !parentEntry.Load(m_child.nNo, parent, m_pDb))
            return refuse(QStringLiteral("该子表无父级！"), m_pChildNo);
    }
    // Starts true because the modes that leave the writing to the caller run neither branch and
    // must still succeed.
    bool bSaved = true;
    // A failed change is rolled back whole; the dialog stays open.
    const bool bCompleted = RunAtBoundary([&] {
        if (m_nMode == MODE_MODIFY_MOTHER)
            bSaved = m_mother.Save(m_listed, m_pDb);
        else if (m_nMode == MODE_MODIFY_CHILD)
            bSaved = m_child.Save(m_listed, m_pDb);
    });
    // Another program changed the table while the dialog stood: its fields
    // are of no use any more.
    if (bCompleted && !bSaved && isModify() && !m_listed.StandsIn(m_pDb))
        reject();
    // A change that raised an error and one that Save turned down both answer false; bCompleted
    // tells them apart, so that the dialog is closed above just for the second.
    return bCompleted && bSaved;
}
