#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Keeps a dialog's title "<prefix><reference text>" whole: the dialog opens
// as wide as the title needs, up to nine tenths of the screen; what still
// does not fit loses its leading folders to an ellipsis, so that the data
// file's name and the report's own part stay readable.
class CReportRefTitle : public QObject
{
    Q_OBJECT

public:
    // Owned by pDlg; sets the title at once and again whenever pDlg is shown or resized.
    CReportRefTitle(QWidget* pDlg, const QString& strPrefix, const QString& strRef);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Widen();
    void Apply();

    QWidget* m_pDlg;
    QString m_strPrefix;
    QString m_strRef;
};
