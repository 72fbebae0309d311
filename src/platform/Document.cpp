#include "platform/Document.h"

#include "platform/CommandIds.h"
#include "platform/DocumentView.h"
#include "platform/Message.h"

#include <QFileInfo>

#include <malloc.h>

Document::Document(QObject* pParent) : QObject(pParent)
{
    addCommand(Cmd::FileSave, [this] { save(); });
    addUpdate(Cmd::FileSave, [this](CommandState& state) { state.enabled = !m_bReadOnly; });
    addCommand(Cmd::FileClose, [this] {
        if (saveModified())
            closeDocument();
    });
}

Document::~Document()
{
    for (DocumentView* pView : std::as_const(m_views))
        pView->m_pDocument = nullptr;
    // The subclass's data is gone by now. The C library keeps freed heap for
    // reuse, so each closed table would leave the window bigger: what is free
    // goes back to the system.
    malloc_trim(0);
}

bool Document::onNewDocument()
{
    m_strPathName.clear();
    setModified(false);
    return true;
}

bool Document::onOpenDocument(const QString&)
{
    return false;
}

void Document::setPathName(const QString& strPath)
{
    m_strPathName = strPath;
    if (!strPath.isEmpty())
        setTitle(QFileInfo(strPath).fileName());
}

void Document::setTitle(const QString& strTitle)
{
    if (strTitle == m_strTitle)
        return;
    m_strTitle = strTitle;
    emit titleChanged(m_strTitle);
}

void Document::setModified(bool bModified)
{
    if (bModified == m_bModified)
        return;
    m_bModified = bModified;
    emit modifiedChanged(m_bModified);
}

void Document::modifiedMayHaveChanged()
{
    const bool bModified = isModified();
    if (bModified == m_bModified)
        return;
    m_bModified = bModified;
    emit modifiedChanged(m_bModified);
}

void Document::setReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
}

bool Document::save()
{
    return false;
}

bool Document::saveModified()
{
    if (m_bReadOnly || !isModified())
        return true;
    switch (ShowMessage(savePrompt(), Msg::YesNoCancel | Msg::IconWarning)) {
    case Msg::IdCancel:
        return false;
    case Msg::IdYes:
        return save();
    default:
        return true;
    }
}

QString Document::savePrompt() const
{
    return QStringLiteral("是否保存对“%1”的修改？").arg(m_strTitle);
}

void Document::closeDocument()
{
    // A frame closing on the signal below must not start a second close.
    if (m_bClosing)
        return;
    m_bClosing = true;
    emit closing();
    for (DocumentView* pView : std::as_const(m_views))
        pView->m_pDocument = nullptr;
    m_views.clear();
    deleteLater();
}

void Document::updateAllViews(DocumentView* pSender, int nHint, QObject* pHint)
{
    // A view may let go of the document while it re-reads; walk a copy.
    const QList<DocumentView*> views = m_views;
    for (DocumentView* pView : views) {
        if (pView != pSender && m_views.contains(pView))
            pView->onUpdate(pSender, nHint, pHint);
    }
}

void Document::addView(DocumentView* pView)
{
    Q_ASSERT(!m_views.contains(pView));
    m_views.append(pView);
}

void Document::removeView(DocumentView* pView)
{
    m_views.removeOne(pView);
}
