#pragma once

class Database;

// The five payroll tables of a year data file. The database enforces no key
// or relation; the record operations keep codes unique and references sound.
//
//   GzFmt   KNO Char(1) format, Na Char(40)                      one per format
//   gzCol   FMT Char(1), KNO Char(2) item, NA Char(20), COPY Char(1) "1"
//           carried, bSTR Char(1) "1" text item, FLA Char(240) formula
//   gzDw    KNO Char(2) department, NA Char(40)
//   GzMen   TT Char(2) month, KNO Char(6) employee, DW Char(2), Fmt Char(1),
//           NA Char(20), BANK Char(30)                 one per employee and month
//   GzVal   TT, KNO, DW, FMT, COL Char(2) item, My Double number value,
//           SY Char(40) text value            one per month, employee and item
//
// Indexes (non-unique): GzMen (TT, KNO), GzMen (TT, DW), GzVal (TT, KNO),
// GzVal (TT, DW), under names of their own (SQLite keeps table and index
// names in one namespace).
class GzTables
{
public:
    // Creates the tables in a year file that has no GzFmt; otherwise brings
    // an older layout up to date, telling the operator first. Each upgrade
    // step is one transaction: a failure leaves the file as it was before
    // that step, and the next call repeats it. A step another program made
    // meanwhile (while the message stood) is not made again. Database errors
    // throw.
    static void CreateTables(Database* pDb);

private:
    static void createNew(Database* pDb);
    static void addTextItems(Database* pDb);
    static void addDepartmentColumns(Database* pDb);
    static void dropDepartmentFormat(Database* pDb);
    static void widenCodeLength(Database* pDb);
};
