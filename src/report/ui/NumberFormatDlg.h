#pragma once

#include "common/ui/QkDlg.h"
#include "report/NumberFormatChoice.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QRadioButton;

// Dialog 833 "单 元 数 据 格 式": number or text, the least and most
// decimals by spins, or the format kept as it is, with a live preview.
class CNumberFormatDlg : public CQkDlg
{
    Q_OBJECT

public:
    CNumberFormatDlg(int nFirst, int nSecond, bool bUniform, QWidget* pParent = nullptr);

    const NumberFormatChoice& Choice() const { return m_choice; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* NewSpin(int nId, bool bMin);
    void OnKeep();
    void OnKind();
    void ShowDecimals();
    void DrawPreview();

    NumberFormatChoice m_choice;
    QCheckBox* m_pKeep;
    QRadioButton* m_pNumeric;
    QRadioButton* m_pText;
    QLineEdit* m_pMin;
    QLineEdit* m_pMax;
    QWidget* m_pMinSpin;
    QWidget* m_pMaxSpin;
    QFrame* m_pPreview;
};
