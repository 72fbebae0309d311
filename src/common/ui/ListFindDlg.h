#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

// Dialog "在列表框中查找": asks for the text a list searches in one of its
// columns, offering the texts found before (the history of the owner window).
class CListFindDlg : public QDialog
{
    Q_OBJECT

public:
    // nColumn counts from 0; the dialog stands over pParent's window, or
    // without a parent over the program's main window.
    CListFindDlg(int nColumn, QWidget* pParent);

    // Takes the text; an empty one keeps the dialog open, a new one joins the
    // history.
    bool CheckOK();
    void LoadHistory(QStringList& arr) const;
    void SaveHistory() const;
    // The owner window's caption, or "泓岳丰列表框" when it has none.
    QString GetHistoryKey() const;

    QComboBox* findBox() const { return m_pFind; }

    QString m_strFind;
    int m_nColumn;

public slots:
    // Closes with OK only when CheckOK agrees.
    void accept() override;

private:
    QComboBox* m_pFind;       // 1000: the find text with its history
    QLabel* m_pNote;          // 1003: the column searched
    QStringList m_arrHistory; // as loaded
};
