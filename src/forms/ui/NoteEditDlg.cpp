/*
 * Edits one head or foot note of a template, or adds a new one when the index is negative. The
 * constructor builds the controls, lays them out and fills them from the note; CheckOK reads them
 * back, checks them and writes the note into the template's m_arrNotes. That write comes after the
 * last check, so refused input leaves the template as it was. Two values are converted on the way
 * in and out: the row counts from 0 in the note but from 1 on screen, and nColPecent holds both
 * the length and the position.
 */
#include "forms/ui/NoteEditDlg.h"

#include "common/ui/QkEdit.h"
#include "common/ui/QkSpinBox.h"
#include "forms/QkFormTemplate.h"
#include "forms/TemplateItemEdits.h"
#include "platform/Message.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kNoteSpec = QStringLiteral("STRING NOT |[]'");

CQkSpinBox* makeSpin(QWidget* pParent, const char* id, int nMin, int nMax)
{
    auto* pSpin = new CQkSpinBox(pParent);
    pSpin->setObjectName(QLatin1String(id));
    pSpin->SetArrowRange(nMin, nMax);
    return pSpin;
}

QRadioButton* makeNoteRadio(const QString& strText, QWidget* pParent, const char* id)
{
    auto* pRadio = new QRadioButton(strText, pParent);
    pRadio->setObjectName(QLatin1String(id));
    return pRadio;
}

// Adding a widget to the box's layout also makes the box its parent. For radio buttons this
// matters, since Qt makes those with the same parent exclude one another.
QWidget* row(QWidget* pParent, const QList<QWidget*>& widgets)
{
    auto* pBox = new QWidget(pParent);
    auto* pLayout = new QHBoxLayout(pBox);
    pLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* pWidget : widgets)
        pLayout->addWidget(pWidget);
    return pBox;
}

// Removes ordinary spaces at the end only, so " a b  " becomes " a b". A text of nothing but
// spaces becomes empty, which CheckOK then refuses.
QString trimTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

CNoteEditDlg::CNoteEditDlg(CQkDoc* pDoc, CQkFormTemplate* pTemplate, int nIndex, CDlgPlacementStore* pStore,
                           QWidget* pParent)
    : CQkPlacementDlg(858, pStore, pParent), m_pNote(new CQkEdit(this)), m_pWords(new CQkEdit(this)),
      m_pRow(makeSpin(this, "1039", 1, CQkFormHeadNote::kLines)),
      m_pHead(makeNoteRadio("表头", this, "1037")), m_pTail(makeNoteRadio("表尾", this, "1038")),
      m_pPosition(makeSpin(this, "1041", 0, 99)), m_pUse(makeNoteRadio("套打", this, "1043")),
      m_pNoUse(makeNoteRadio("不套打", this, "1044")),
      m_pLength(makeSpin(this, "1045", 0, CQkFormHeadNote::kMaxLength)), m_pDoc(pDoc), m_pTemplate(pTemplate),
      m_nIndex(nIndex)
{
    setWindowTitle(QStringLiteral("表头表尾属性修改"));
    m_pNote->setObjectName(QStringLiteral("1047"));
    m_pNote->SetInputType(kNoteSpec, CQkFormTemplate::MAX_NOTE);
    m_pWords->setObjectName(QStringLiteral("1048"));
    m_pWords->SetInputType(kNoteSpec, CQkFormTemplate::MAX_NOTE_WORDS);
    m_pWords->setMaxLength(50);
    buildLayout();
    // Has to follow buildLayout: until the radios are moved into their two boxes, all four share
    // the dialog as parent, and checking 套打 would uncheck 表头.
    showNote();
}

void CNoteEditDlg::buildLayout()
{
    auto* pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    auto* pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    connect(pOk, &QPushButton::clicked, this, &CNoteEditDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CNoteEditDlg::reject);
    // Each pair of radios is a group of its own.
    auto* pSide = row(this, {m_pHead, m_pTail});
    // A second box, so that the choice of use does not clear the choice of head or tail.
    auto* pUse = row(this, {m_pUse, m_pNoUse});
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(QStringLiteral("字域提示："), m_pNote);
    pLayout->addRow(QStringLiteral("显示内容："), m_pWords);
    pLayout->addRow(QStringLiteral("显  示  行  次"), m_pRow);
    pLayout->addRow(pSide);
    pLayout->addRow(QStringLiteral("栏位置在表宽的（%处）"), m_pPosition);
    pLayout->addRow(pUse);
    pLayout->addRow(QStringLiteral("编辑框的长度为（个字符）"), m_pLength);
    pLayout->addRow(row(this, {pOk, pCancel}));
}

void CNoteEditDlg::showNote()
{
    // A new note has nothing to load: it starts as a head note in the first row, marked for use,
    // with the length locked.
    if (m_nIndex < 0) {
        m_pRow->setValue(1);
        m_pHead->setChecked(true);
        m_pUse->setChecked(true);
        m_pLength->setEnabled(false);
        return;
    }
    const CQkFormHeadNote& note = m_pTemplate->m_arrNotes.at(m_nIndex);
    if (note.bIsSystem) {
        m_pNote->setEnabled(false);
        m_pWords->setEnabled(false);
        // The inner std::max keeps the upper end from falling below the lower one: a longest
        // length of 0 still gives the range 1 to 1.
        m_pLength->SetArrowRange(
            1, std::max(TemplateItems::SystemNoteMaxLength(m_pDoc, *m_pTemplate, note.sNote), 1));
    } else {
        // The locked field still receives the stored length below, and CheckOK reads it from
        // there, so saving writes the same length back.
        m_pLength->setEnabled(false);
    }
    m_pNote->setText(note.sNote);
    m_pWords->setText(note.sWords);
    (note.bIsTail ? m_pTail : m_pHead)->setChecked(true);
    m_pRow->setValue(note.nRow + 1);
    // The last two digits of nColPecent are the position and the rest is the length: 1250 shows
    // position 50 and length 12. The position therefore has to stay within 0 to 99, as its spin
    // box is set up.
    m_pPosition->setValue(note.nColPecent % 100);
    m_pLength->setValue(note.nColPecent / 100);
    (note.bIsUse ? m_pUse : m_pNoUse)->setChecked(true);
}

// Returns false in each case, so a check in CheckOK can report, move the focus to the field at
// fault and end in one statement. The focus is set after the message, which would otherwise take
// it.
bool CNoteEditDlg::refuse(const QString& strMessage, QWidget* pFocus)
{
    ShowMessage(strMessage, Msg::Ok);
    pFocus->setFocus();
    return false;
}

// Checks ranges first, then empty texts, then clashes with other notes, and stops at the first
// refusal. The texts are compared and stored without their trailing spaces.
bool CNoteEditDlg::CheckOK()
{
    const QString strNote = trimTrailingBlanks(m_pNote->text());
    const QString strWords = trimTrailingBlanks(m_pWords->text());
    if (!m_pRow->InRange())
        return refuse(QStringLiteral("显示行次超界！"), m_pRow);
    if (!m_pPosition->InRange())
        return refuse(QStringLiteral("栏位置超界！"), m_pPosition);
    if (!m_pLength->InRange())
        return refuse(QStringLiteral("编辑框长度不合适！"), m_pLength);
    if (strNote.isEmpty())
        return refuse(QStringLiteral("字域提示不能为空，重输！"), m_pNote);
    if (strWords.isEmpty())
        return refuse(QStringLiteral("显示内容不能为空，重输！"), m_pWords);
    const int bIsTail = m_pTail->isChecked() ? 1 : 0;
    const int nRow = m_pRow->value() - 1;
    const QList<CQkFormHeadNote>& notes = m_pTemplate->m_arrNotes;
    // The index test in the loop condition limits this check to new notes. Two notes clash when
    // side, row and position all agree; the length plays no part.
    for (qsizetype i = 0; m_nIndex < 0 && i < notes.size(); ++i)
        if (notes[i].nRow == nRow && notes[i].bIsTail == bIsTail &&
            notes[i].Position() == m_pPosition->value())
            return refuse(QStringLiteral("该字域的位置已存在!"), m_pPosition);
    // The note's own entry is skipped, or saving it with an unchanged prompt would be refused as a
    // duplicate. For a new note the index is -1, so all entries are compared.
    for (qsizetype i = 0; i < notes.size(); ++i)
        if (i != m_nIndex && notes[i].sNote == strNote)
            return refuse(QStringLiteral("该字域提示已存在!"), m_pNote);
    // Starting from the stored note carries its bIsSystem flag through Set; the dialog has no
    // control for it. Length 12 and position 50 are packed as 12 * 100 + 50 = 1250, the reverse of
    // showNote.
    CQkFormHeadNote note = m_nIndex < 0 ? CQkFormHeadNote() : notes.at(m_nIndex);
    note.Set(bIsTail, nRow, m_pLength->value() * 100 + m_pPosition->value(), m_pUse->isChecked() ? 1 : 0,
             note.bIsSystem, strNote, strWords);
    if (m_nIndex < 0)
        m_pTemplate->m_arrNotes.append(note);
    else
        m_pTemplate->m_arrNotes[m_nIndex] = note;
    return true;
}
