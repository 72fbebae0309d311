#pragma once

#include "common/ui/QkDlg.h"

class CQkEdit;
class QPushButton;

// Dialog 836 "密码设置": sets a report's write and read passwords. It is given
// the stored forms (hashes, or old clear passwords) and never shows them: a
// field of a set password starts with a masked placeholder that stands for
// "unchanged" until the operator edits it. After IDOK NewWritePassword and
// NewReadPassword give the forms to store (a hash of a typed password, the
// stored form of an unchanged one, "" for none); IDCANCEL means no change.
class CBbSetPasswordDlg : public CQkDlg
{
    Q_OBJECT

public:
    CBbSetPasswordDlg(const QString& strFile, const QString& strStoredRead, const QString& strStoredWrite,
                      QWidget* pParent = nullptr);

    QString NewWritePassword() const { return m_strNewWrite; }
    QString NewReadPassword() const { return m_strNewRead; }

    // 确认 (1055).
    void OnConfirm();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    struct Field
    {
        CQkEdit* pEdit = nullptr;
        QString strStored;
        bool bUntouched = false; // still the placeholder of a set password
        int nEditFrom = 0;       // the placeholder's selection (or caret) before the next edit
        int nEditTo = 0;
    };
    CQkEdit* MakeField(Field& field, int nId, const QString& strStored);
    // Equal to the stored password: the placeholder untouched, empty for
    // none, or a typed text that the stored form accepts.
    static bool IsUnchanged(const Field& field);
    static bool IsEmpty(const Field& field);
    // The password to confirm: the typed text of a changed field, else "".
    static QString TypedIfChanged(const Field& field);
    static QString NewStoredForm(const Field& field);

    Field m_write; // 1045
    Field m_read;  // 1054
    QPushButton* m_pConfirm;
    QString m_strNewWrite;
    QString m_strNewRead;
};
