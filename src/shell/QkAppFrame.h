#pragma once

#include "shell/OperatorRecord.h"

#include <QSize>
#include <QString>

class CQkDataType;

// What a login asks of the user and chooses for the login.
struct CLoginChoice
{
    QString m_strFile;
    QString m_strOperatorNo;
    QString m_strRootDir;
    COperatorRecord m_prevOperator; // who was logged in before; empty at the first login
};

// What the application needs of its windows. The main frame implements it;
// the application's rules call it and never reach for a widget themselves.
class CQkAppFrame
{
public:
    virtual ~CQkAppFrame() = default;

    // Runs the login dialog on choice; true on OK with choice updated.
    virtual bool RunLoginDialog(CLoginChoice& choice) = 0;
    virtual void UpdateFrameTitle() = 0;
    virtual QSize ClientSize() const = 0;
    // Docks the template box at nSide with the given size.
    virtual void PlaceTemplateBox(int nWidth, int nHeight, int nSide) = 0;
    virtual void ShowTemplateBox(bool bShow) = 0;
    // Ends the program with nCode once control returns to the event loop.
    virtual void ExitProgram(int nCode) = 0;
    // Whether a document window is open (active).
    virtual bool IsDocumentOpen() const = 0;
    // After a login has made pType's tables: its page takes its list style
    // and shows the file logged into.
    virtual void RefreshModuleWnd(CQkDataType* pType) = 0;
    // At the end of a login: the selected tab's page takes the keys, unless
    // a document window has them.
    virtual void FocusModulePage() = 0;
    // 查看日志: asks the modules in order; true once one opened the log view.
    virtual bool OpenLogView() = 0;
    virtual bool HasLogView() const = 0;
};
