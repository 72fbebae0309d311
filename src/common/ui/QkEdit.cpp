#include "common/ui/QkEdit.h"

#include "common/QkInputType.h"
#include "common/QkNumber.h"
#include "common/ui/CalculatorHook.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

CQkEdit::CQkEdit(QWidget* pParent) : QLineEdit(pParent)
{
    connect(this, &QLineEdit::textChanged, this, &CQkEdit::OnUpdate);
}

void CQkEdit::SetInputType(const QString& strType, int nParam1, int nParam2)
{
    m_strInputType = strType == u"MDBSTRING" ? kMdbStringSpec : strType;
    m_nParam1 = nParam1;
    m_nParam2 = nParam2;
}

bool CQkEdit::IsTextAllowed(const QString& strText) const
{
    return m_strInputType.isEmpty() ||
           ValidateInputText(strText, QString(), 0, m_strInputType, m_nParam1, m_nParam2);
}

bool CQkEdit::IsCharAllowed(const QString& strTyped) const
{
    if (strTyped.isEmpty() || !strTyped[0].isPrint() || m_strInputType.isEmpty())
        return true;
    QString strText = text();
    if (hasSelectedText())
        strText.replace(selectionStart(), selectedText().size(), strTyped);
    else
        strText.insert(cursorPosition(), strTyped);
    return IsTextAllowed(strText);
}

void CQkEdit::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_F12) {
        OnCalculator();
        pEvent->accept();
        return;
    }
    // As in a Windows edit, Alt with a letter is the dialog's key and never
    // typing: where no button answers it, it must not add a hidden letter.
    if ((pEvent->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier &&
        !pEvent->text().isEmpty()) {
        pEvent->ignore();
        return;
    }
    if (!IsCharAllowed(pEvent->text())) {
        pEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}

// Text typed through an input method arrives as a whole commit; it is checked
// as the text it would produce, like a typed character. A refused commit is
// dropped while the composition still ends.
void CQkEdit::inputMethodEvent(QInputMethodEvent* pEvent)
{
    const QString strCommit = pEvent->commitString();
    if (strCommit.isEmpty() || m_strInputType.isEmpty()) {
        QLineEdit::inputMethodEvent(pEvent);
        return;
    }
    QString strText = text();
    if (hasSelectedText()) {
        strText.replace(selectionStart(), selectedText().size(), strCommit);
    } else {
        const qsizetype nStart =
            qBound(qsizetype(0), cursorPosition() + pEvent->replacementStart(), strText.size());
        strText.replace(nStart, pEvent->replacementLength(), strCommit);
    }
    if (IsTextAllowed(strText)) {
        QLineEdit::inputMethodEvent(pEvent);
        return;
    }
    QInputMethodEvent withoutCommit(pEvent->preeditString(), pEvent->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
    pEvent->accept();
}

void CQkEdit::OnUpdate(const QString& strText)
{
    if (IsTextAllowed(strText))
        m_strLastValid = strText;
    else if (strText != m_strLastValid) {
        setText(m_strLastValid);
        emit textRefused(strText);
    }
}

void CQkEdit::OnCalculator()
{
    const bool bSendBack = !isReadOnly() && isEnabled() && isVisible();
    QString strResult;
    if (RunCalculator(bSendBack, DoubleToText(StrToDouble(text())), strResult) && bSendBack)
        setText(strResult);
}
