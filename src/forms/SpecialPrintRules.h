#pragma once

#include <QString>
#include <QStringList>

class CQkPrintField;
class Database;

// The rules of the special print settings: the paper sizes offered and how a
// typed size is read, how print fields are numbered, shown and stored. A
// print item is a SysCsTab group of the year data file (see CQkPrintField);
// numbers below 1000 are the module's built-in fields, from 1000 the
// operator's own.
namespace SpecialPrint {

constexpr int kFirstUserField = 1000;
constexpr int kMinPaperSize = 500; // 0.1 mm

// The paper sizes offered, "width x length name" in 0.1 mm, in menu order.
QStringList PaperSizes();

// An entry of the items combo: the number left-aligned in five places, then the name.
QString ItemEntry(int nItem, const QString& strName);
// The item of an entry: its first four characters as a number, 0 when they are none.
int ItemNumber(const QString& strEntry);

// The paper size as the dialog shows it: "w x l", followed by " 自定义" when
// no offered size begins with it.
QString PaperText(int nWidth, int nLength);
// The offered size that begins with strText; -1 when none.
int FindPaperSize(const QString& strText);

enum class PaperCheck
{
    Ok,
    NoWidth,  // the text does not begin with a number
    TooSmall, // width or length below kMinPaperSize
};
// Reads a typed paper size. Leading blanks are skipped; the width is the
// number the text begins with, written as "%d" writes it; the length is the
// first run of digits after it (0 when there is none). The sizes are set
// whatever the answer.
PaperCheck ReadPaperSize(const QString& strText, int* pnWidth, int* pnLength);
// The message that refuses a typed size; empty for PaperCheck::Ok.
QString PaperMessage(PaperCheck check);

// The number a new field of nItem gets: one above the group's highest CsN,
// at least kFirstUserField.
int NewFieldNumber(Database* pDb, int nItem);

// The texts of a field's list row: 序号, 字域名称, 打印坐标, 字高, 字粗, 斜体,
// 下划线, 字样, 打印宽度.
QStringList FieldRowTexts(const CQkPrintField& field);

// Why nNumber cannot be the number of a new field of nItem (bNew) or of the
// field numbered nOldNumber: an operator's field below kFirstUserField, or a
// number the item already uses. Empty when it can.
QString CheckFieldNumber(Database* pDb, int nItem, bool bNew, int nOldNumber, int nNumber);
// Stores field as nItem's; a modified field's old row (nOldNumber) goes in
// the same transaction. Errors throw and change nothing.
void StoreField(Database* pDb, int nItem, bool bNew, int nOldNumber, const CQkPrintField& field);

} // namespace SpecialPrint
