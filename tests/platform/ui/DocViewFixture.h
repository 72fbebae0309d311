#pragma once

#include "platform/Document.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

// A small document type for the document and command tests: a text that its
// views show, a save that can be made to fail, and targets that write down
// which of them carried a command out.

// Lets a test give any command target handlers of its own.
template <class Base> class Recording : public Base
{
public:
    using Base::Base;

    // Each id, carried out, appends strName to *pLog.
    void handle(const QString& strName, const QList<int>& ids, QStringList* pLog)
    {
        for (int nId : ids)
            this->addCommand(nId, [strName, pLog] { pLog->append(strName); });
    }
    void handleUpdate(int nId, std::function<void(CommandState&)> handler)
    {
        this->addUpdate(nId, std::move(handler));
    }
};

class NoteDocument : public Recording<Document>
{
public:
    QString text;
    int nSaves = 0;
    bool bSaveSucceeds = true;

    // Changes the text as a view would, and tells the other views.
    void edit(const QString& strText, DocumentView* pSender)
    {
        text = strText;
        setModified();
        updateAllViews(pSender);
    }
    bool save() override
    {
        ++nSaves;
        if (!bSaveSucceeds)
            return false;
        setModified(false);
        return true;
    }
};

class NoteView : public Recording<View>
{
public:
    QString shown; // what the view read last
    int nUpdates = 0;

    void onUpdate(DocumentView*, int, QObject*) override
    {
        ++nUpdates;
        shown = static_cast<NoteDocument*>(document())->text;
    }
};

using NoteFrame = Recording<ChildFrame>;
using NoteTemplate = Recording<DocumentTemplate>;
using TestMainFrame = Recording<MainFrame>;

inline NoteTemplate* NewNoteTemplate(const QString& strName)
{
    return new NoteTemplate(
        strName, [] { return new NoteDocument; }, [] { return new NoteView; }, [] { return new NoteFrame; });
}

// Runs what closing windows and documents left for the event loop.
inline void FlushEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
