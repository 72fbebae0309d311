#pragma once

#include "common/FontChoice.h"
#include "common/ui/QkDlg.h"

class QButtonGroup;
class QFrame;
class QListWidget;
class QTabBar;

// Dialog 830 "字体": face, size, colour and the four attributes of a font,
// each of which may be left as it is (保持原状) for a selection whose parts
// differ. Run it modally; on Accepted, GetChosenFont gives only what the
// operator set. Colours are Windows values, 0x00BBGGRR.
class CFontChooserDlg : public CQkDlg
{
    Q_OBJECT

public:
    CFontChooserDlg(const LogFont& lf, int crColor, const QString& strMixed, QWidget* pParent = nullptr);

    void GetChosenFont(LogFont* plf, int* pcr, QString& strCodes) const
    {
        m_choice.GetChosenFont(plf, pcr, strCodes);
    }
    const CFontChoice& Choice() const { return m_choice; }

protected:
    // Keeps the face and size picked.
    bool CheckOK() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void ShowTabState();
    void OnStateClicked(int nState);
    void OnColorButton();
    void DrawSample(QFrame* pSample);
    void DrawPreview(QFrame* pPreview);
    QString SelectedText(const QListWidget* pList) const;

    CFontChoice m_choice;
    int m_nTab = 0; // attribute shown: CFontChoice::Attribute
    QListWidget* m_pFaceList;
    QListWidget* m_pSizeList;
    QTabBar* m_pTabs;
    QButtonGroup* m_pStates; // ids: CFontChoice::State
    QFrame* m_pSample;
    QFrame* m_pPreview;
};
