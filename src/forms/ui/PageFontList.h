#pragma once

#include "common/ui/QkListCtrl.h"

class CQkPageSet;
struct LogFont;

// The font list of the page setup dialog: one row for each region (标题,
// 页头, 正文, 页脚) with its face, style, size, strike-out, underline and
// colour. Opening a row runs the font chooser on that region's font and
// colour and writes the choice straight into the settings. Rows are neither
// added, deleted, copied nor pasted.
class CPageFontList : public CQkListCtrl
{
    Q_OBJECT

public:
    explicit CPageFontList(CQkPageSet* pSettings, QWidget* pParent = nullptr);

    // Rebuilds the four rows from the settings.
    void Fill();
    // The cells of one row.
    static QStringList RowTexts(const QString& strRegion, const LogFont& lf, int nColor);

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    void GetIconIDs(QList<int>& ids) const override;
    void OnOpenItem() override { OnModifyItem(); }
    void OnModifyItem() override;

signals:
    // The font chooser opens (true) or closes (false).
    void chooserRunning(bool bRunning);

private:
    LogFont& regionFont(int nRow) const;
    int& regionColor(int nRow) const;

    CQkPageSet* m_pSettings; // not owned
};
