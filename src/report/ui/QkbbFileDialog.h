#pragma once

#include <QFileDialog>

class QCheckBox;

// The open dialog for report files: several files at once, a new file name in
// an existing folder, and the check box "以只读方式打开", read back when the
// dialog is accepted.
class CQkbbFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit CQkbbFileDialog(QWidget* pParent = nullptr);

    bool m_bReadOnly = false;
    QCheckBox* ReadOnlyBox() const { return m_pReadOnly; }

protected:
    void accept() override;

private:
    QCheckBox* m_pReadOnly; // 1089
};
