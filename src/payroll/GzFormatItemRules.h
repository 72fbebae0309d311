#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;
struct GzColRecord;
struct GzFmtRecord;
struct ListClipContent;

// What the formats-and-items dialog decides and writes, without its widgets:
// the proposed numbers, the checks of the edit dialogs, deleting, pasting
// and clearing with the record operations of the data layer, and the log
// entries (all under 600). Refusals are shown by the record operations or
// here, in message boxes; database errors throw.
class GzFormatItemRules
{
public:
    explicit GzFormatItemRules(Database* pDb) : m_pDb(pDb) {}

    // Which field of an edit dialog a check refused.
    enum class Field
    {
        None,
        Number,
        Name,
        Formula
    };
    struct Check
    {
        Field field = Field::None;
        QString strMessage; // the error box's text when refused
    };

    // The largest format number plus one (1 without formats), at most 9.
    int ProposeFormatNumber() const;
    // The same for the items of strFormat, at most 96.
    int ProposeItemNumber(const QString& strFormat) const;
    // Number one character "1" to "9", name not empty (not trimmed).
    static Check CheckFormat(const QString& strNumber, const QString& strName);
    // Number 1 to 96, rewritten with two digits when accepted; name not empty.
    static Check CheckItem(QString& strNumber, const QString& strName);
    // An item formula that calls a function no evaluator or module knows
    // (names are case-sensitive: IIF is not iif) is refused, naming the
    // function. Only names are judged; values fail when the table computes.
    static Check CheckItemFormula(const QString& strFormula);

    // Deletes the formats (or items of strFormat) one by one, each refusal
    // shown; logs the codes deleted when there are any and returns them.
    QStringList DeleteFormats(const QStringList& codes) const;
    // The listed items, each only where it still stands as listed (else
    // GzColRecord::ChangedSinceListed's refusal).
    QStringList DeleteItems(const QList<GzColRecord>& listed) const;

    // Formats of another data file, each with its items; a number this file
    // has is refused. No value (after "不能就地粘贴！" for the same file) when
    // nothing could be pasted; else the codes pasted, logged. A database
    // error pastes none.
    std::optional<QStringList> PasteFormats(const ListClipContent& clip) const;
    // Items (the clip's first key is their format) into strFormat; refused
    // into their own format of this file, and with "源对象已不存在!" when the
    // source format has no items any more. A code listed twice is pasted
    // once; a format another program has deleted takes none. The codes
    // pasted, logged even when there are none.
    std::optional<QStringList> PasteItems(const ListClipContent& clip, const QString& strFormat) const;
    // Deletes the values of every month of the listed items, all or none;
    // logged. False, after the message of ListedItemsStand, when another
    // program has changed one since it was listed.
    bool ClearItemValues(const QList<GzColRecord>& listed) const;
    // Whether every listed item still stands under its format and number
    // as listed (ShowsAs); else shows which one another program changed
    // (a list shows what it read, and a number may name another item now).
    bool ListedItemsStand(const QList<GzColRecord>& listed) const;

    static void LogNewFormats(const QStringList& codes);
    static void LogNewItems(const QStringList& codes);
    // Log a changed record (old and new code and name); nothing when the
    // record did not change.
    static void LogFormatChange(const GzFmtRecord& before, const GzFmtRecord& after);
    static void LogItemChange(const GzColRecord& before, const GzColRecord& after);

private:
    QStringList pasteFormat(const GzFmtRecord& format, Database& src) const;
    static QString checkPastedItem(GzColRecord& item);

    Database* m_pDb;
};
