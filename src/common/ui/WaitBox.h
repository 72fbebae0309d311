#pragma once

#include "platform/Message.h"

#include <memory>

class QDialog;

// A please-wait box with the wait cursor, held as a local object around a
// long operation: both appear when it is made and vanish when it goes. Boxes
// may nest; each one ends its own box and one wait cursor. A message shown
// meanwhile finds the box gone and what it covered painted again; the box
// comes back after it.
class CWaitBox
{
public:
    CWaitBox();
    ~CWaitBox();
    CWaitBox(const CWaitBox&) = delete;
    CWaitBox& operator=(const CWaitBox&) = delete;

    // Hide before a message box or another dialog, Show again after it.
    void Show();
    void Hide();

    QDialog* box() const { return m_pBox.get(); }

private:
    int showMessage(const QString& strText, unsigned nFlags, const QString& strCaption);

    std::unique_ptr<QDialog> m_pBox;
    MessageHandler m_previous; // the handler before this box's own
};
