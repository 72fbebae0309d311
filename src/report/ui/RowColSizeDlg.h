#pragma once

#include "common/ui/QkDlg.h"
#include "report/RowColSizeRules.h"

class CQkbbData;
class QCheckBox;
class QLineEdit;

// Dialog 829 "行高列宽设置": a range of rows with their height and a range
// of columns with their width, in millimetres; either group may be kept as
// it is. Its OK checks the ranges and sizes and names the field at fault.
class CRowColSizeDlg : public CQkDlg
{
    Q_OBJECT

public:
    // rc and size (width, height; 0.1 mm) as the selection gives them;
    // uniform: (widths, heights) are the same over rc.
    CRowColSizeDlg(const CQkbbData& data, const BbRect& rc, const BbPair& size, const bool uniform[2],
                   QWidget* pParent = nullptr);

    // After OK: what to set.
    const RowColSizeOrder& Order() const { return m_order; }

protected:
    bool CheckOK() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QLineEdit* NewEdit(int nId);
    QWidget* NewSpin(int nId, QLineEdit* pEdit, int nKind);
    void OnKeep(bool bHeights);
    void FillGroup(bool bHeights, bool bFill);
    RowColSizeFields Fields() const;
    bool InRange(const QLineEdit* pEdit) const;

    BbRect m_rcSaved; // the range and sizes as opened, for a group switched back on
    BbPair m_sizeSaved;
    int m_nTotalRows;
    int m_nTotalCols;
    RowColSizeOrder m_order;
    QCheckBox* m_pKeepHeights;
    QCheckBox* m_pKeepWidths;
    QLineEdit* m_pStartRow;
    QLineEdit* m_pEndRow;
    QLineEdit* m_pHeight;
    QLineEdit* m_pStartCol;
    QLineEdit* m_pEndCol;
    QLineEdit* m_pWidth;
    QList<QWidget*> m_rowGroup;
    QList<QWidget*> m_colGroup;
};
