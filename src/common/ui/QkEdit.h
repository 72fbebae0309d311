#pragma once

#include <QLineEdit>

// A line edit that lets through only what its input type specification
// (ValidateInputText) allows: a refused keystroke or input-method commit is
// dropped silently, and any other change of the text that the type refuses
// (paste, cut, a text set by the program) is undone by restoring the last
// accepted text and announced by textRefused, so that the dialog can say
// why. F12 opens the calculator on the edit's number.
class CQkEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CQkEdit(QWidget* pParent = nullptr);

    // Stores the specification ("MDBSTRING" as "STRING NOT |[]'") and its two
    // integers. The text already shown is not checked again.
    void SetInputType(const QString& strType, int nParam1 = -1, int nParam2 = -1);

    const QString& InputType() const { return m_strInputType; }
    int Param1() const { return m_nParam1; }
    int Param2() const { return m_nParam2; }
    const QString& LastValid() const { return m_strLastValid; }

    // True when typing strTyped (one key's text) may go on: control characters
    // always; otherwise when the text it would produce passes the type.
    bool IsCharAllowed(const QString& strTyped) const;

signals:
    // A change to strText was undone; the last accepted text is shown again.
    void textRefused(const QString& strText);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void inputMethodEvent(QInputMethodEvent* pEvent) override;

private:
    bool IsTextAllowed(const QString& strText) const;
    void OnUpdate(const QString& strText);
    void OnCalculator();

    QString m_strInputType; // empty: no check
    int m_nParam1 = -1;
    int m_nParam2 = -1;
    QString m_strLastValid; // the last whole text the type accepted
};
