#pragma once

#include <QDialog>

class QLabel;

// A box standing while a piece of work runs: its lines of text and 取消. It
// keeps the clerk's clicks and keys from every other window for the run, so
// that nothing he does meanwhile is carried out after it; 取消 (or Escape)
// marks the work cancelled and hides the box. The work asks Cancelled() and
// lets events through between its steps.
class CancelBox : public QDialog
{
    Q_OBJECT

public:
    CancelBox(const QString& strTitle, const QStringList& lines, QWidget* pParent = nullptr);

    bool Cancelled() const { return m_bCancelled; }
    void reject() override;

protected:
    QLabel* Line(int nLine) const { return m_lines.value(nLine); }

private:
    QList<QLabel*> m_lines;
    bool m_bCancelled = false;
};
