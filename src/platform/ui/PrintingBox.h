#pragma once

#include <QDialog>

class QLabel;

// The box standing while a view's pages go to the printer: the job's name,
// its printer or file, the page being printed and 取消. It keeps the clerk's
// clicks and keys from every other window for the run, so that nothing he
// does meanwhile is carried out after it; 取消 (or Escape) stops the run
// before the next page.
class PrintingBox : public QDialog
{
    Q_OBJECT

public:
    PrintingBox(const QString& strJob, const QString& strTarget, QWidget* pParent = nullptr);

    // Shows nPage as the page being printed and lets pending events through;
    // false once the clerk has cancelled.
    bool Continue(int nPage);
    bool Cancelled() const { return m_bCancelled; }

    void reject() override;

private:
    QLabel* m_pPage = nullptr;
    bool m_bCancelled = false;
};
