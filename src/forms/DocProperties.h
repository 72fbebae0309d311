#pragma once

#include "forms/QkFormTemplate.h"

#include <QString>

class CQkDoc;

// The rules of the document-properties sheet "文档属性": a working copy of
// the template of a document that the sheet's pages edit, the copy as it was
// when the sheet opened, and the OK that checks the working copy, asks the
// document's vetoes and stores it. Cancel is dropping the object.
//
// OK writes the year file in one transaction (the renumbered page settings,
// the old template removed, the new one and its page settings stored), after
// every text was checked against its column, so a refused or failed OK leaves
// the template as it was. The document's parameter rows in the parameters
// file, a second database, follow the new number after that commit.
class CDocProperties
{
public:
    enum class Result
    {
        Stay,        // the sheet stays open; the reason was shown
        StayTitle,   // ... with the focus on the title
        StayTopNum,  // ... on the header rows
        StayNumber,  // ... on the template number
        Close,       // stored or unchanged, the template list as it is
        CloseRefresh // stored with a new title or number: refresh the list
    };

    // Loads the working copy from the document's data file and key, with the
    // document's column use; a copy of the document's template when the key
    // has no stored header.
    explicit CDocProperties(CQkDoc* pDoc);

    // The fewest header rows the blocks allow: their deepest row, at least 1.
    int MinTopNum() const;
    static constexpr int kMaxTopNum = 10;

    // The OK of the sheet, once page 1 has put title, number and flag into
    // the working copy; strTopNum is the header-rows text.
    Result OnOK(const QString& strTopNum);

    // False with the warning to ask when the blocks are inverted, overlap or
    // do not cover the header cells exactly.
    bool CheckHeaderCells(QString& strMsg) const;
    // The message for the first text too long for its column, naming the
    // field; "" when all fit.
    QString CheckTextLengths() const;

    CQkDoc* m_pDoc;
    CQkFormTemplate m_tmplEdit;
    CQkFormTemplate m_tmplOld;

private:
    bool askVetoes();
    bool isNumberTaken(int nForm) const;
    void storeTemplate();
    void moveDocumentParameters();
};
