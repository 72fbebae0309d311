#pragma once

#include "platform/LogFont.h"
#include "module/PageSetHooks.h"

#include <QList>
#include <QString>

class CQkModuleContext;
class Database;

// The print page settings of one form: paper, orientation, margins, line
// spacing, print range, colours, four fonts and the column widths. Stored in
// QKPAGESET, QKFONT and FIELDWIDTH of the year data file under a document
// type or print id (nFlag) and a key text (the template number, or "0").
// In memory PageWidth and PageLength are the page as printed: a landscape
// page (PageCopies 0) has them exchanged against the stored row.
//
//   QKPAGESET   nFlag, sFieldMode Char(20), the 19 integers     one row per key
//   QKFONT      nFlag, sFieldMode Char(20), nOrd (0 title, 1 head, 2 body,
//               3 foot), the LOGFONT fields, lfFaceName Char(60)    four rows
//   FIELDWIDTH  NFLAG, SFIELDMODE Char(20), NFIELD, NWIDTH     one per width
//
// This class alone defines the three tables; keys are matched on load with
// surrounding blanks ignored.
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
    // the stored (portrait) form, asked of the context the last Load had.
    void LoadDefaults(int nFlag, const QString& strKey);
    // pContext gives the modules' defaults for a key without stored rows;
    // null: the program's own.
    void Load(Database* pDb, int nFlag, const QString& strKey, CQkModuleContext* pContext);
    // Replaces the stored rows of (nFlag, key) at once. False, writing
    // nothing, when the key or a face name does not fit its column
    // (CheckTexts). Database errors throw and leave the rows as they were.
    bool Save(Database* pDb, int nFlag, const QString& strKey) const;
    // The message for the key or a face name too long for its column; "" when
    // they fit.
    QString CheckTexts(const QString& strKey) const;
    // Removes the stored rows of (nFlag, key); the key is matched as written
    // (FIELDWIDTH ignoring trailing blanks of the stored key).
    static void Delete(Database* pDb, int nFlag, const QString& strKey);

    // Stores the defaults of nFlag under the key "0", as a new year file has them.
    static void SaveDefaults(Database* pDb, int nFlag, CQkModuleContext& context);
    // ... with the settings of pageSet, given in the stored form.
    static void SaveDefaults(Database* pDb, int nFlag, CQkPageSet pageSet);

    static void CreatePageTables(Database* pDb);
    static void CreateFontTable(Database* pDb);
    // What the application calls to create the tables in a new year file and
    // to write a document type's defaults under the key "0".
    static PageSetHooks AppHooks();

    enum Limit
    {
        MAX_KEY = 20,
        MAX_FACE = 60,
    };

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
    void insertRows(Database* pDb, int nFlag, const QString& strKey) const;

    CQkModuleContext* m_pContext = nullptr; // whom LoadDefaults asks; not owned
};
