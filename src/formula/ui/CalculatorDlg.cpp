/*
 * Shows a calculator dialog and registers it as the runner that other code reaches through the
 * calculator hook. The expression goes through OnCompute, which keeps the outcome in m_strResult
 * and shows it. OnSend accepts the dialog only after a successful computation, and the runner
 * hands the result to its caller only when the dialog was accepted.
 */
#include "formula/ui/CalculatorDlg.h"

#include "common/ui/CalculatorHook.h"
#include "formula/CalculatorCompute.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

CCalculatorDlg::CCalculatorDlg(bool bSendAllowed, const QString& strExpression, QWidget* pParent)
    : CQkDlg(800, pParent), m_bSendAllowed(bSendAllowed), m_pExpression(new QLineEdit(strExpression, this)),
      m_pResult(new QLineEdit(this)), m_pCompute(new QPushButton(QStringLiteral("&D.计算"), this)),
      m_pSend(new QPushButton(QStringLiteral("&S.送数"), this))
{
    setWindowTitle(QStringLiteral("泓岳丰计算器"));
    m_bEnterMovesFocus = false;
    // Qt cuts a text at 32767 characters without a word; a long pasted sum
    // then gave the sum of its first part.
    m_pExpression->setMaxLength(std::numeric_limits<int>::max());
    m_pResult->setReadOnly(true);
    // An error names its token first: the result shows a line of text whole.
    m_pResult->setMinimumWidth(m_pResult->fontMetrics().averageCharWidth() * 40);
    auto* clear = new QPushButton(QStringLiteral("&C.清空"), this);
    auto* cancel = new QPushButton(QStringLiteral("&X.取消"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pExpression, 0, 0, 1, 2);
    grid->addWidget(m_pCompute, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("计算结果："), this), 1, 0);
    grid->addWidget(m_pResult, 1, 1);
    grid->addWidget(clear, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pSend);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // The default button is the one Enter presses: sending where the caller takes a result back,
    // otherwise computing.
    m_pSend->setEnabled(m_bSendAllowed);
    (m_bSendAllowed ? m_pSend : m_pCompute)->setDefault(true);
    connect(m_pCompute, &QPushButton::clicked, this, [this] { OnCompute(); });
    connect(clear, &QPushButton::clicked, this, &CCalculatorDlg::OnClear);
    connect(m_pSend, &QPushButton::clicked, this, &CCalculatorDlg::OnSend);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool CCalculatorDlg::OnCompute()
{
    // m_strResult is shown whether or not the computation succeeded, so on failure the error text
    // appears in the result field. The returned bool tells OnSend which of the two it holds.
    const bool ok = ComputeCalculatorExpression(m_pExpression->text(), m_strResult);
    m_pResult->setText(m_strResult);
    m_pExpression->setFocus();
    return ok;
}

void CCalculatorDlg::OnClear()
{
    m_strResult.clear();
    m_pExpression->clear();
    m_pResult->clear();
    m_pExpression->setFocus();
}

void CCalculatorDlg::OnSend()
{
    // Computes again so that the result sent belongs to the expression as it stands now, even if
    // it was edited after the last computation. On failure the dialog stays open with the error
    // shown.
    if (m_bSendAllowed && OnCompute())
        QDialog::accept();
}

void InstallCalculator()
{
    SetCalculatorRunner([](bool bSendBack, const QString& strExpression, QString& strResult) {
        CCalculatorDlg dlg(bSendBack, strExpression, QApplication::activeWindow());
        // On cancel strResult is left untouched, even if something was computed in the dialog.
        if (dlg.exec() != QDialog::Accepted)
            return false;
        strResult = dlg.Result();
        return true;
    });
}
