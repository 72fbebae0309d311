#pragma once

#include "forms/QkFormItems.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Database;

// The stored definition of one tabular form, keyed by document type (nFlag)
// and template number (nForm), in four tables of the year data file:
//
//   QkFormList      nFlag, nForm, sFna Char(200), nOpen, nTopNum      one row
//   QkFormFormula   nFlag, nForm, nCol, nType, nFact, nLess, nMore,
//                   sFormula Char(200)                               per column
//   QkFormTopWord   nFlag, nForm, nCol1, nRow1, nCol2, nRow2,
//                   sWords Char(100)                         per header block
//   QkFormHeadNote  nFlag, nForm, bIsTail, nRow, nColPecent, bIsUse,
//                   bIsSystem, sNote Char(20), sWords Char(200)  per note
//
// sFna holds the name, led by one TAB when the per-page-sum flag is set.
// nOpen non-zero lists the template in the template box. Lengths are GBK
// bytes. A key has at most one QkFormList row.
//
// Every write checks its texts against their columns first and writes
// nothing when one is too long (CheckTexts gives the message); each write
// is one transaction, so a failure leaves the stored template as it was.
// Database errors throw.
class CQkFormTemplate
{
public:
    enum Limit
    {
        MAX_NAME = 200, // sFna, TAB included
        MAX_FORMULA = 200,
        MAX_TOPWORD = 100,
        MAX_NOTE = 20,
        MAX_NOTE_WORDS = 200,
    };

    // The most header rows, characters of a width (display or edit) and
    // decimals a form holds: a stored number beyond (another program's, a
    // structure file's) is brought into range as it loads.
    static constexpr int kMaxTopRows = 10;
    static constexpr int kMaxWidth = 99;
    static constexpr int kMaxDecimals = 6;

    virtual ~CQkFormTemplate() = default;

    // Every field and item; the database is not compared.
    bool operator==(const CQkFormTemplate& other) const;
    bool operator!=(const CQkFormTemplate& other) const { return !(*this == other); }

    void SetKey(Database* pDb, int nFlag, int nForm);

    // 1 with the header read, 0 when the key has no QkFormList row (then the
    // name is empty and nOpen, nTopNum and the per-page-sum flag 0).
    int LoadHeader();
    // Each replaces its array by the stored rows and returns their count.
    int LoadColumns();
    int LoadTopWords();
    int LoadNotes();
    // LoadHeader's answer; the items are loaded either way.
    int Load();

    // The message for the first text that does not fit its column, "" when all
    // fit.
    QString CheckTexts() const;

    // Inserts the QkFormList row (the caller removes an old one first).
    bool SaveHeader();
    // Each replaces the key's rows of its table by the items.
    bool SaveColumns();
    bool SaveTopWords();
    bool SaveNotes();
    // Replaces the whole stored template, header included, at once.
    bool Save();

    // Makes sure the document type has exactly one open template and keys
    // this object to it; a type without templates gets this object stored as
    // template 0. False when that store is refused (CheckTexts).
    bool EnsureOpenTemplate();
    int EnsureAndLoadHeader();

    // The largest line number of the head (0) or foot (1) notes plus 1 (only
    // notes printed in overlay printing unless bAll); 0 when none.
    int GetNextNoteRow(int bIsTail, bool bAll) const;

    // Removes a template and its page settings at once.
    static void Delete(int nFlag, int nForm, Database* pDb);
    // True when the key has a QkFormList row.
    static bool IsStored(Database* pDb, int nFlag, int nForm);

    Database* m_pDb = nullptr; // not owned
    int nFlag = 0;
    int nForm = 0;
    QString sFna; // without the TAB
    int nOpen = 0;
    int nTopNum = 0;
    bool m_bPageSum = false;
    QList<CQkFormColumn> m_arrColumns; // in nCol order
    QList<CQkFormTopWord> m_arrTopWords;
    QList<CQkFormHeadNote> m_arrNotes;

private:
    QString storedName() const;
    void insertHeader();
    void insertColumns();
    void insertTopWords();
    void insertNotes();
    void deleteRows(const char* table);
    // Runs "Select <longs>,<texts> From table" over this key in order, handing
    // each row's numbers and blank-trimmed texts to add.
    void loadItems(const char* table, const QStringList& longs, const QStringList& texts, const char* order,
                   const std::function<void(const QList<int>&, const QStringList&)>& add);
    // CheckTexts' message for one item table; empty when every text fits.
    QString checkColumns() const;
    QString checkTopWords() const;
    QString checkNotes() const;
    // Rewrites one item table in a transaction, unless strCheck says a text is too long.
    bool saveItems(const QString& strCheck, void (CQkFormTemplate::*insert)());
};
