#pragma once

#include "common/ui/QkDlg.h"
#include "forms/PageSetupRules.h"

class CPageFontList;
class CQkPageSet;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Dialog 850 "泓岳丰软件－页面设置": the paper, line spacing and margins of a
// form document in millimetres, its orientation, the colours of the table
// lines and the frame, and the font and colour of each region. The paper is
// shown as in portrait; a landscape record is written back with width and
// length exchanged. OK writes the numbers and orientation; fonts and colours
// are written as soon as their own choosers end with OK, so the caller edits
// a copy. Nothing is stored in the data file.
class CFormPageSetupDlg : public CQkDlg
{
    Q_OBJECT

public:
    // nFlag: the document type whose defaults 取默认值 loads.
    CFormPageSetupDlg(CQkPageSet* pSettings, int nFlag, int, QWidget* pParent = nullptr);

    QLineEdit* Edit(int nField) const { return m_pEdits[nField]; }
    QRadioButton* PortraitButton() const { return m_pPortrait; }
    CPageFontList* FontList() const { return m_pFontList; }

    // One spin step of field nField (PageSetupRules::Field) up or down.
    void Spin(int nField, bool bUp);
    void OnDefaults();

protected:
    bool CheckOK() override;

private:
    void showNumbers(int nWidth, int nLength);
    void chooseColor(int& nColor);
    void setButtonsEnabled(bool bEnabled);
    QWidget* spinButtons(int nField, const QString& strId);

    CQkPageSet* m_pSettings; // not owned
    int m_nFlag;
    QLineEdit* m_pEdits[PageSetupRules::FieldCount];
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
    CPageFontList* m_pFontList;
    QFrame* m_pLineSample;
    QFrame* m_pBoxSample;
    QList<QPushButton*> m_buttons; // 确认, 取默认值, 框线, 表线, 取消
};
