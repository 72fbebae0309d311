#pragma once

#include "forms/QkDoc.h"

// What a test sets in a form document by hand, as an opening or a document
// type's loading would set it, where no year file holds it.
class CQkDocTestPeer
{
public:
    static QList<QStringList>& Rows(CQkDoc& doc) { return doc.m_arrRows; }
    static QStringList& RowMarks(CQkDoc& doc) { return doc.m_arrRowMarks; }
    static CQkFormTemplate& Template(CQkDoc& doc) { return doc.m_template; }
    static void SetPageSum(CQkDoc& doc, bool bPageSum) { doc.m_bPageSum = bPageSum; }
    static void Bind(CQkDoc& doc, CQkDocType* pType, int nFlag, Database* pDb)
    {
        doc.m_pDocType = pType;
        doc.m_nFlag = nFlag;
        doc.m_pDb = pDb;
    }
};
