/*
 * Edits one print field and writes it to the database as part of confirming the dialog. The
 * constructor loads the field, or gets a number for a new one, and fills the controls; exec then
 * shows the dialog unless loading failed. CheckOK gathers the controls into a copy, has the number
 * checked, stores the copy and only then takes it over as m_field. Field() therefore gives the
 * loaded or initial values until a store has succeeded.
 */
#include "forms/ui/PrintFieldDlg.h"

#include "common/QkNumber.h"
#include "common/ui/QkEdit.h"
#include "forms/SpecialPrintRules.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/DropDownList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
CQkEdit* makeEdit(QWidget* pParent, const char* id, const QString& strType, int nParam1, int nParam2)
{
    auto* pEdit = new CQkEdit(pParent);
    pEdit->setObjectName(QLatin1String(id));
    pEdit->SetInputType(strType, nParam1, nParam2);
    return pEdit;
}

QCheckBox* makeCheck(const QString& strText, QWidget* pParent, const char* id)
{
    auto* pCheck = new QCheckBox(strText, pParent);
    pCheck->setObjectName(QLatin1String(id));
    return pCheck;
}

// The edit's number read as "%d" reads it; 0 when it holds none.
int numberOf(const CQkEdit* pEdit)
{
    return StrToIntDef(pEdit->text().trimmed(), 0);
}
} // namespace

CPrintFieldDlg::CPrintFieldDlg(Database* pDb, int nItem, int nNumber, bool bNew, CDlgPlacementStore* pStore,
                               QWidget* pParent)
    : CQkPlacementDlg(821, pStore, pParent),
      m_pNumber(makeEdit(this, "1005", QStringLiteral("NUMBER 1"), 4, 0)),
      m_pName(makeEdit(this, "1006", QStringLiteral("MDBSTRING"), 50, -1)),
      m_pX(makeEdit(this, "1009", QStringLiteral("NUMBER 1"), 5, 0)),
      m_pY(makeEdit(this, "1010", QStringLiteral("NUMBER 1"), 5, 0)),
      m_pHeight(makeEdit(this, "1007", QStringLiteral("NUMBER 1"), 4, 0)),
      m_pWeight(makeEdit(this, "1008", QStringLiteral("NUMBER 100 900"), 3, 0)),
      m_pCharsPerLine(makeEdit(this, "1014", QStringLiteral("NUMBER 0"), 3, 0)),
      m_pFace(DropDownList::Extended(this)), m_pItalic(makeCheck(QStringLiteral("斜体"), this, "1012")),
      m_pUnderline(makeCheck(QStringLiteral("下划线"), this, "1013")), m_pDb(pDb), m_nItem(nItem),
      m_nOldNumber(nNumber), m_bNew(bNew)
{
    m_pFace->setObjectName(QStringLiteral("1011"));
    m_pFace->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"),
                       QStringLiteral("仿宋_GB2312")});
    if (bNew) {
        setWindowTitle(QStringLiteral("增加打印字域"));
        // The number passed in is ignored here. The field and m_nOldNumber start with the same new
        // number, and the other members of m_field keep the values of a default CQkPrintField.
        m_field.m_nNumber = m_nOldNumber = SpecialPrint::NewFieldNumber(pDb, nItem);
    } else {
        setWindowTitle(QStringLiteral("修改打印字域属性"));
        // A constructor cannot end the dialog with a result, so the failure is only noted here and
        // reported by exec. Any answer of Load other than 1 counts as missing.
        m_bMissing = m_field.Load(nItem, nNumber, pDb) != 1;
    }
    buildLayout();
    showField();
}

int CPrintFieldDlg::exec()
{
    if (m_bMissing) {
        ShowMessage(QStringLiteral("该字域不存在！"), Msg::Ok);
        // Sets result() too, so that it agrees with the value returned although the base exec
        // never ran.
        setResult(Rejected);
        return Rejected;
    }
    return CQkPlacementDlg::exec();
}

void CPrintFieldDlg::buildLayout()
{
    auto* pOk = new QPushButton(QStringLiteral("确定"), this);
    auto* pCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(pOk, &QPushButton::clicked, this, &CPrintFieldDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CPrintFieldDlg::reject);
    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_pItalic);
    pChecks->addWidget(m_pUnderline);
    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("序  号"), m_pNumber);
    pLayout->addRow(QStringLiteral("字域名"), m_pName);
    pLayout->addRow(QStringLiteral("打印位置坐标：水平"), m_pX);
    pLayout->addRow(QStringLiteral("垂直"), m_pY);
    pLayout->addRow(QStringLiteral("字  高"), m_pHeight);
    pLayout->addRow(QStringLiteral("字粗"), m_pWeight);
    pLayout->addRow(QStringLiteral("打印宽度(字符数)"), m_pCharsPerLine);
    pLayout->addRow(QStringLiteral("字样名"), m_pFace);
    pLayout->addRow(pChecks);
    pLayout->addRow(pButtons);
}

void CPrintFieldDlg::showField()
{
    // findText gives -1 for a face that is not among the four entries, and the combo then shows no
    // choice. CheckOK handles that case when it reads the face.
    m_pFace->setCurrentIndex(m_pFace->findText(m_field.m_strFace, Qt::MatchExactly));
    m_pNumber->setText(QString::number(m_field.m_nNumber));
    m_pX->setText(QString::number(m_field.m_nX));
    m_pY->setText(QString::number(m_field.m_nY));
    m_pHeight->setText(QString::number(m_field.m_nHeight));
    m_pWeight->setText(QString::number(m_field.m_nWeight));
    m_pCharsPerLine->setText(QString::number(m_field.m_nCharsPerLine));
    m_pName->setText(m_field.m_strName);
    m_pItalic->setChecked(m_field.m_nItalic != 0);
    m_pUnderline->setChecked(m_field.m_nUnderline != 0);
    // Number and name are locked but still shown, and CheckOK reads them back like the others. The
    // focus goes to the horizontal position, the first field that can be changed.
    if (m_field.m_nNumber < SpecialPrint::kFirstUserField) {
        m_pNumber->setReadOnly(true);
        m_pName->setReadOnly(true);
        m_pX->setFocus();
    }
}

bool CPrintFieldDlg::CheckOK()
{
    // Working on a copy keeps m_field unchanged when the number is refused or storing fails.
    CQkPrintField field = m_field;
    field.m_nNumber = numberOf(m_pNumber);
    // An empty answer means the number is accepted; otherwise the answer is the message to show.
    // This comes before the store, so a refused number writes nothing.
    const QString strRefusal =
        SpecialPrint::CheckFieldNumber(m_pDb, m_nItem, m_bNew, m_nOldNumber, field.m_nNumber);
    if (!strRefusal.isEmpty()) {
        ShowMessage(strRefusal, Msg::Ok);
        m_pNumber->setFocus();
        return false;
    }
    // An edit left blank is read as 0 by numberOf. For the characters per line, 0 means no
    // wrapping.
    field.m_nX = numberOf(m_pX);
    field.m_nY = numberOf(m_pY);
    field.m_nHeight = numberOf(m_pHeight);
    field.m_nWeight = numberOf(m_pWeight);
    field.m_strName = m_pName->text();
    field.m_nCharsPerLine = numberOf(m_pCharsPerLine);
    // With no entry chosen, the face of a default CQkPrintField is stored, not an empty name.
    field.m_strFace = m_pFace->currentIndex() >= 0 ? m_pFace->currentText() : CQkPrintField().m_strFace;
    field.m_nItalic = m_pItalic->isChecked() ? 1 : 0;
    field.m_nUnderline = m_pUnderline->isChecked() ? 1 : 0;
    // Both numbers are passed because the old one finds the existing row: when 1002 is changed to
    // 1005, the store needs 1002 to remove the row left behind. On failure CheckOK returns false
    // with the entries still in the controls.
    if (!RunAtBoundary([&] { SpecialPrint::StoreField(m_pDb, m_nItem, m_bNew, m_nOldNumber, field); }))
        return false;
    m_field = field;
    return true;
}
