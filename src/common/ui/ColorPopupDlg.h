#pragma once

#include <QColor>
#include <QDialog>
#include <QRect>

class QFrame;

// The borderless palette that opens under a colour sample: sixteen swatches,
// 保持原状 and 取消选择. After exec(): Accepted with HasColor() and the colour
// in ChosenColor(); Accepted without a colour for 保持原状; Rejected for
// 取消选择 (nothing to change). Colours are Windows values, 0x00BBGGRR.
class CColorPopupDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kColorCount = 16;

    // Opens with its top-left corner at (x, y) in screen coordinates, or above
    // the sample (nAnchorHeight high) when it would pass the screen's bottom.
    // crCurrent is highlighted when it is one of the swatches (-1: none).
    CColorPopupDlg(int crCurrent, int x, int y, int nAnchorHeight, QWidget* pParent = nullptr);

    bool HasColor() const { return m_bHasColor; }
    int ChosenColor() const { return m_crChosen; }
    int Hot() const { return m_nHot; }
    QRect SwatchRect(int nIndex) const { return m_rcSwatch[nIndex]; }
    static int PaletteColor(int nIndex);
    static QColor ToQColor(int cr);
    static int FromQColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    int SwatchAt(const QPoint& point) const;
    void LayOutSwatches();

    int m_nHot = -1;          // highlighted swatch, -1 for none
    bool m_bHasColor = false; // a swatch was clicked
    int m_crChosen;           // the starting colour, then the one clicked
    QFrame* m_pFrame;         // holds the swatches
    QRect m_rcSwatch[kColorCount];
};
