#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Keeps a dialog's title "<prefix><reference text>" within the dialog's
// width: a long path is cut in its middle with an ellipsis, so that both the
// data file's folder and the report's own part stay readable.
class CReportRefTitle : public QObject
{
    Q_OBJECT

public:
    // Owned by pDlg; sets the title at once and again whenever pDlg is shown or resized.
    CReportRefTitle(QWidget* pDlg, const QString& strPrefix, const QString& strRef);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Apply();

    QWidget* m_pDlg;
    QString m_strPrefix;
    QString m_strRef;
};
