#pragma once

#include "platform/LogFont.h"

#include <QList>
#include <QString>

class Database;

// The print page settings of one form: paper, orientation, margins, line
// spacing, print range, colours, four fonts and the column widths. Stored in
// QKPAGESET, QKFONT and FIELDWIDTH of the year data file under a document
// type or print id (nFlag) and a key text (the template number, or "0").
// In memory PageWidth and PageLength are the page as printed: a landscape
// page (PageCopies 0) has them exchanged against the stored row.
class CQkPageSet
{
public:
    CQkPageSet();
    virtual ~CQkPageSet() = default;
    CQkPageSet(const CQkPageSet&) = default;
    CQkPageSet& operator=(const CQkPageSet&) = default;

    // Any setting differs; the key is not compared.
    bool operator!=(const CQkPageSet& other) const;

    void SetDefaults();
    // SetDefaults, then the modules' own defaults for (nFlag, key), given in
    // the stored (portrait) form.
    void LoadDefaults(int nFlag, const QString& strKey);
    void Load(Database* pDb, int nFlag, const QString& strKey);
    // Replaces the stored rows of (nFlag, key) in one transaction. Errors
    // throw and leave the rows as they were.
    void Save(Database* pDb, int nFlag, const QString& strKey) const;

    static void CreatePageTables(Database* pDb);
    static void CreateFontTable(Database* pDb);

    int AllPage;
    int SelectPage;
    int MaxPage;
    int FromPage;
    int ToPage;
    int PageRow;    // line spacing, 0.1 mm
    int PageWidth;  // 0.1 mm, as printed
    int PageLength; // 0.1 mm, as printed
    int PageLeft;   // margins, 0.1 mm
    int PageTop;
    int PageRight;
    int PageBottom;
    int PageCopies; // orientation: non-zero portrait, 0 landscape
    int TopicColor; // colours as 0x00BBGGRR
    int HeadColor;
    int TextColor;
    int TailColor;
    int OutBox;
    int FormLine;
    LogFont m_lfTitle;
    LogFont m_lfHead;
    LogFont m_lfText;
    LogFont m_lfTail;
    QString m_strFieldMode;
    QList<int> m_arrWidths; // column widths in characters

private:
    QList<int*> integers();
    QList<const int*> integers() const;
    void loadPage(Database* pDb, int nFlag, const QString& strKey);
    void loadFont(Database* pDb, int nFlag, const QString& strKey, int nOrd, LogFont& font);
    void loadWidths(Database* pDb, int nFlag, const QString& strKey);
    void swapIfLandscape();
};
