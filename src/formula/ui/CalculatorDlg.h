#pragma once

#include "common/ui/QkDlg.h"

class QLineEdit;
class QPushButton;

// The calculator (dialog 800 "泓岳丰计算器"): an expression computed by the
// formula engine; where the caller allows it, 送数 hands the result back.
class CCalculatorDlg : public CQkDlg
{
    Q_OBJECT
public:
    CCalculatorDlg(bool bSendAllowed, const QString& strExpression, QWidget* pParent = nullptr);

    QString Result() const { return m_strResult; }
    QLineEdit* ExpressionEdit() const { return m_pExpression; }
    QPushButton* SendButton() const { return m_pSend; }

    // Computes the expression; true when it gave a number.
    bool OnCompute();
    void OnClear();
    void OnSend();

private:
    bool m_bSendAllowed;
    QString m_strResult;
    QLineEdit* m_pExpression;
    QLineEdit* m_pResult;
    QPushButton* m_pCompute;
    QPushButton* m_pSend;
};

// Makes F12 and the calculator command of every edit and dialog open this
// calculator.
void InstallCalculator();
