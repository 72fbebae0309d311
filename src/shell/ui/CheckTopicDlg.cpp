/*
 * Shows one check topic in a form and stores it when the user confirms. The constructor fills the
 * fields, with a proposed number or with the row read from the database, and only notes in
 * m_bFound whether that row was there. exec() turns a missing row into a message instead of
 * opening the form. CheckOK() writes the fields back and answers false when they could not be
 * stored.
 */
#include "shell/ui/CheckTopicDlg.h"

#include "common/QkNumber.h"
#include "common/SysCsTabRow.h"
#include "common/ui/QkEdit.h"
#include "common/ui/ResourceIcon.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "shell/CheckTopics.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int kMaxTextBytes = 200; // what a SysCsTab text holds

CQkEdit* textEdit(const QString& strId, const QString& strType, int nBytes, QWidget* pParent)
{
    auto* pEdit = new CQkEdit(pParent);
    pEdit->setObjectName(strId);
    pEdit->SetInputType(strType, nBytes);
    return pEdit;
}
} // namespace

CCheckTopicDlg::CCheckTopicDlg(Database* pDb, CDlgPlacementStore* pStore, bool bNew, int nNumber,
                               QWidget* pParent)
    : CQkPlacementDlg(798, pStore, pParent), m_pDb(pDb), m_bNew(bNew), m_nNumber(nNumber),
      m_pNumber(textEdit(QStringLiteral("1071"), QStringLiteral("STRING DIGIT"), 4, this)),
      m_pTopic(textEdit(QStringLiteral("1072"), QStringLiteral("MDBSTRING"), kMaxTextBytes, this)),
      m_pFormula(textEdit(QStringLiteral("1073"), QStringLiteral("MDBSTRING"), kMaxTextBytes, this))
{
    setWindowIcon(ResourceIcon(128));
    m_pTopic->setMinimumWidth(360);

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("序号："), m_pNumber);
    pForm->addRow(QStringLiteral("主题："), m_pTopic);
    pForm->addRow(QStringLiteral("公式："), m_pFormula);
    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole)->setObjectName("IDOK");
    pButtons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole)->setObjectName("IDCANCEL");
    connect(pButtons, &QDialogButtonBox::accepted, this, &CCheckTopicDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CCheckTopicDlg::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);

    RunAtBoundary([&] {
        if (m_bNew) {
            setWindowTitle(QStringLiteral("新增数据关系检测主题"));
            m_pNumber->setText(QString::number(CCheckTopics::NextNumber(m_pDb)));
        } else {
            setWindowTitle(QStringLiteral("修改数据关系检测主题"));
            CSysCsTabRow row;
            // Only a result of exactly 1 counts as found; otherwise the fields stay empty and
            // exec() refuses to open the form.
            m_bFound = CSysCsTabRow(m_pDb).Read(CS_CHECK_TOPICS, m_nNumber, &row) == 1;
            if (m_bFound) {
                m_pNumber->setText(QString::number(row.m_nCsN));
                m_pTopic->setText(row.m_strCsNa);
                m_pFormula->setText(row.m_strCsVal);
            }
        }
    });
}

int CCheckTopicDlg::exec()
{
    if (!m_bFound) {
        ShowMessage(QStringLiteral("无此主题！"), Msg::IconError);
        return Rejected;
    }
    return CQkPlacementDlg::exec();
}

bool CCheckTopicDlg::CheckOK()
{
    // Text that is no number, an empty field included, becomes topic number 0.
    const CCheckTopic topic{StrToIntDef(m_pNumber->text(), 0), m_pTopic->text(), m_pFormula->text()};
    QString strRefusal;
    if (!RunAtBoundary([&] {
            // The number the topic was opened with goes along, so that a renumbering is told from
            // a new topic: opened as 5 and typed as 8, Store gets topic 8 and old number 5. A new
            // topic passes nullopt.
            strRefusal =
                CCheckTopics::Store(m_pDb, topic, m_bNew ? std::nullopt : std::optional<int>(m_nNumber));
        }))
        return false;
    if (!strRefusal.isEmpty()) {
        ShowMessage(strRefusal, Msg::IconError);
        m_pNumber->setFocus();
        return false;
    }
    // Changed only after a successful store, because the list selects the topic by Number()
    // afterwards.
    m_nNumber = topic.m_nNumber;
    return true;
}
