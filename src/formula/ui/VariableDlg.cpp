/*
 * Edits one variable in a modal form whose public members carry the data in and out.
 * FillFieldsOnShow copies them into the edits, and each textChanged handler writes the edit's text
 * back, so CheckOK judges the members and never has to read the widgets. The type is one choice
 * kept in three flags; updateTypeBoxes puts the flags on the screen after each change.
 */
#include "formula/ui/VariableDlg.h"

#include "common/ui/QkEdit.h"
#include "common/ui/ResourceIcon.h"
#include "formula/QkVarList.h"
#include "formula/VariableTexts.h"
#include "platform/Message.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
CQkEdit* makeEdit(const QString& strId, int nMaxBytes, const QString& strType, QWidget* pParent)
{
    auto* pEdit = new CQkEdit(pParent);
    pEdit->setObjectName(strId);
    // The table's column is the limit.
    pEdit->SetInputType(strType, nMaxBytes);
    return pEdit;
}
} // namespace

// The list is kept as a plain pointer and read again on OK, so it must outlive the dialog.
CVariableDlg::CVariableDlg(const QString& strTitle, const QString& strOldName, const CQkVarList* pList,
                           CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkPlacementDlg(822, pStore, pParent), m_strOldName(strOldName), m_pList(pList),
      m_pName(makeEdit(
          QStringLiteral("1045"), CQkVar::MAX_NAME,
          QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#abcdefghijklmnopqrstuvwxyz"), this)),
      m_pValue(makeEdit(QStringLiteral("1046"), CQkVar::MAX_EXP, QStringLiteral("STRING"), this)),
      m_pNote(makeEdit(QStringLiteral("1047"), CQkVar::MAX_NOTE, QStringLiteral("STRING"), this)),
      m_pString(new QCheckBox(QStringLiteral("字符"), this)),
      m_pNumber(new QCheckBox(QStringLiteral("数值"), this)),
      m_pAuto(new QCheckBox(QStringLiteral("自动"), this))
{
    setWindowTitle(strTitle);
    setWindowIcon(ResourceIcon(128));
    m_pString->setObjectName(QStringLiteral("1059"));
    m_pNumber->setObjectName(QStringLiteral("1060"));
    m_pAuto->setObjectName(QStringLiteral("1053"));

    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    pOk->setObjectName(QStringLiteral("1062"));
    pOk->setDefault(true);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    pCancel->setObjectName(QStringLiteral("2"));

    auto* pTypes = new QHBoxLayout;
    for (QCheckBox* pBox : {m_pString, m_pNumber, m_pAuto}) {
        pTypes->addWidget(pBox);
        // Qt emits clicked for the user's clicks but not for setChecked, so updateTypeBoxes can
        // set the boxes without coming back to onTypeClicked.
        connect(pBox, &QCheckBox::clicked, this, [this, pBox] { onTypeClicked(pBox); });
    }
    pTypes->addStretch();
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);

    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(new QLabel(QStringLiteral("变量名:"), this), 0, 0);
    pGrid->addWidget(m_pName, 0, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("变量值:"), this), 1, 0);
    pGrid->addWidget(m_pValue, 1, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("类  型:"), this), 2, 0);
    pGrid->addLayout(pTypes, 2, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("说  明:"), this), 3, 0);
    pGrid->addWidget(m_pNote, 3, 1);
    pGrid->addLayout(pButtons, 4, 0, 1, 2);
    m_pValue->setMinimumWidth(360);

    // The edit's text, not the signal's: a refused change is undone inside
    // the signal, before later receivers hear of it.
    connect(m_pName, &QLineEdit::textChanged, this, [this] { m_strName = m_pName->text(); });
    connect(m_pValue, &QLineEdit::textChanged, this, [this] { m_strValue = m_pValue->text(); });
    connect(m_pNote, &QLineEdit::textChanged, this, [this] { m_strNote = m_pNote->text(); });
    connect(pOk, &QPushButton::clicked, this, &CVariableDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CVariableDlg::reject);
}

// m_bAuto is not consulted: when neither of the other flags is set the type is automatic, even if
// a caller has cleared all three.
int CVariableDlg::GetType() const
{
    if (m_bString)
        return CQkVar::TYPE_STRING;
    if (m_bNumber)
        return CQkVar::TYPE_NUMBER;
    return CQkVar::TYPE_AUTO;
}

// Leaves exactly one flag set. A type that is neither text nor number, say 7, makes both
// comparisons false and so turns m_bAuto on.
void CVariableDlg::SetType(int nType)
{
    m_bString = nType == CQkVar::TYPE_STRING;
    m_bNumber = nType == CQkVar::TYPE_NUMBER;
    m_bAuto = !m_bString && !m_bNumber;
    updateTypeBoxes();
}

// setText fires textChanged, whose handler assigns the very member the text came from. The local
// copies keep setText's argument from changing while it is in use.
void CVariableDlg::FillFieldsOnShow()
{
    // What the caller filled in before exec.
    const QString strName = m_strName;
    const QString strValue = m_strValue;
    const QString strNote = m_strNote;
    m_pName->setText(strName);
    m_pValue->setText(strValue);
    m_pNote->setText(strNote);
    updateTypeBoxes();
    m_pName->setFocus();
}

// Qt has already toggled the clicked box when this runs. The flags follow which box was clicked,
// not its state, so updateTypeBoxes checks a box again that the click had just cleared.
void CVariableDlg::onTypeClicked(QCheckBox* pBox)
{
    m_bString = pBox == m_pString;
    m_bNumber = pBox == m_pNumber;
    m_bAuto = pBox == m_pAuto;
    updateTypeBoxes();
}

void CVariableDlg::updateTypeBoxes()
{
    m_pString->setChecked(m_bString);
    m_pNumber->setChecked(m_bNumber);
    m_pAuto->setChecked(m_bAuto);
}

// Returns false so that CheckOK can pass the result straight on. The focus goes to the name
// because both refusals concern it.
bool CVariableDlg::refuse(const QString& strMessage)
{
    ShowMessage(strMessage, Msg::IconError);
    m_pName->setFocus();
    return false;
}

bool CVariableDlg::CheckOK()
{
    if (!IsValidVariableName(m_strName))
        return refuse(
            QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。"));
    // Must come before the list lookup: the list still holds the variable being edited, so keeping
    // "#A" as "#A" would otherwise count as a duplicate. Renaming "#A" to an existing "#B" goes on
    // to the lookup and is refused.
    if (!m_strOldName.isEmpty() && m_strName == m_strOldName)
        return true;
    // Without a list the name is not checked for repeats.
    if (m_pList && m_pList->IndexOf(m_strName) >= 0)
        return refuse(QStringLiteral("变量名“%1”已被使用！").arg(m_strName));
    return true;
}
