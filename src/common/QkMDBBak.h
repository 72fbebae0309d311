#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class BakReader;
class BakWriter;
class Database;

// The table archive: a whole data file, table by table, in one file. Backups
// of the year data file, report data files and document-structure files all
// share this format.
//
// Integers are 4-byte little-endian two's complement, doubles 8-byte IEEE 754
// little-endian. A text is its GBK bytes, without terminator, after a length:
//
//   length            | length prefix
//   ------------------+-----------------------------------------
//   0 .. 254          | 1 byte: the length
//   255 .. 65533      | FF, then the length in 2 bytes
//   65534 and more    | FF FF FF, then the length in 4 bytes
//
// The file:
//
//   # | item        | form    | content
//   --+-------------+---------+--------------------------------------------------
//   1 | kind, code  | text    | signature 02 03 06 04 08 1B 15 10 07, "/", the
//     |             |         | identification code (largest SYSTAB.AN, or "")
//   2 | source      | text    | path of the data file it was made from
//   3 | product     | integer | product number of the program that made it
//   4 | year        | integer | year of the year data file open then
//   5 | unit        | text    | unit name of that file (SYSTAB.NA)
//   6 | operator    | text    | "name(number)"
//   7 | time        | text    | local time, e.g. "2024年03月05日14时30分"
//   8 | body        |         | the table sections, plain or sealed, below
//
// A plain body (older backups, document-structure files, and any archive made
// without a password):
//
//   # | item        | form    | content
//   --+-------------+---------+--------------------------------------------------
//   1 | tables N    | integer | number of table sections
//   2 | N sections  |         | SysTab, SysCsTab, QkReportSQL first, then the
//     |             |         | other tables in name order
//
// A sealed body (backups of a year data file): the plain body encrypted and
// authenticated with AES-256-GCM under a key derived from the installation's
// database password. Items 1 to 7 stay readable, so that a restore can list
// an archive without its key, but they are authenticated with the rest:
//
//   # | item        | form     | content
//   --+-------------+----------+-------------------------------------------------
//   1 | mark        | integer  | -1 (a plain body never starts with a negative
//     |             |          | count, and older readers refuse it as damaged)
//   2 | rounds      | integer  | PBKDF2-HMAC-SHA256 rounds, 1 .. 1,000,000
//   3 | salt        | 16 bytes | fresh for every archive
//   4 | nonce       | 12 bytes | fresh for every archive
//   5 | sealed body | n bytes  | the plain body, encrypted
//   6 | tag         | 16 bytes | GCM tag over the sealed body, with every byte
//     |             |          | of the file before item 5 as associated data
//
// The key is PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes with the salt
// and the rounds, 32 bytes. A reader tries each configured password in turn;
// when none gives the tag, the archive is damaged, changed or of another key,
// and is refused as damaged before anything is built.
//
// A table section:
//
//   # | item        | form    | content
//   --+-------------+---------+--------------------------------------------------
//   1 | head        | text    | table "(" column names joined by "," ")": the
//     |             |         | Long and Integer columns, then the Double, then
//     |             |         | the Text ones, each group in definition order
//   2 | columns     | integer | nL + nD + nT
//   3 | nL          | integer | Long and Integer columns
//   4 | nD          | integer | Double columns
//   5 | nT          | integer | Text columns
//   6 | rows R      | integer |
//   7 | R rows      |         | nL integers, nD doubles, nT texts, in head order
//
// So the first byte is 10 plus the length of the identification code, and the
// signature follows from the second byte. The format cannot carry NULL: it
// writes 0, 0.0 and "" in its place.

// Read modes of LoadArchive.
enum BakMode : int
{
    BAK_MODE_SIGNATURE = 0, // the first bytes only: is the file an archive
    BAK_MODE_HEADER = 1,    // items 1 to 7, of this product and year
    BAK_MODE_RESTORE = 2,   // everything, into the bound database's file
    BAK_MODE_IMPORT = 3,    // as RESTORE without the product, year and table-count checks
};

// What an archive records of the running program and its login, and compares
// an archive with: the application's product number and the login
// environment's year, unit and operator.
struct QkBakIdentity
{
    int nProduct = 0;
    int nYear = 0;
    QString strUnit;
    QString strOperatorName;
    QString strOperatorNo;
};

// Creates in a new, empty data file every table the program's year data files
// hold (the application's system tables and each module's). May throw
// DatabaseError.
using BakCreateTables = std::function<void(Database* pDb)>;

// Why a restored data file must not take the bound file's place (empty: it
// may). Read from the new file once every row is in.
using BakRestoredCheck = std::function<QString(Database* pDb)>;

// Packs the bound database into an archive file, or unpacks one into it. Built
// on the stack for one operation; after a load the header members hold the
// archive's values.
//
// Restoring (modes 2 and 3) builds the new data file beside the bound one and
// puts it in the bound file's place only once every row is in: then the
// bound database is left closed and the caller opens it anew. Any failure
// leaves the bound file untouched and its database open.
class CQkMDBBak
{
public:
    // pDb: the source when saving, the target when loading; open.
    // createTables: needed by modes 2 and 3.
    CQkMDBBak(Database* pDb, const QkBakIdentity& identity, BakCreateTables createTables = {});

    // Writes the archive to a temporary file beside strPath and renames it
    // into place when complete; a failure leaves no file behind and shows its
    // message.
    bool SaveArchive(const QString& strPath);

    // Reads strPath in nMode (BakMode). False without a message for a file
    // that is empty, of another kind, product or year; false after a message
    // for a file that cannot be opened or is damaged (a sealed body that no
    // password opens counts as damaged), and after the reader's questions
    // are declined (m_bDeclined tells the questions before anything was
    // built from the others). Rows the target refused after the operator
    // chose to go on leave their table in m_notRestored.
    bool LoadArchive(const QString& strPath, int nMode);

    // Backups seal their table sections with a key from the first of
    // passwords (none, or an empty one: in the clear); a sealed archive
    // loads with the first of them that fits.
    void SetPasswords(const QStringList& passwords) { m_passwords = passwords; }

    // A restore whose new file the check refuses shows the reason and fails
    // with the bound file untouched.
    void SetRestoredCheck(BakRestoredCheck check) { m_restoredCheck = std::move(check); }

    // A quiet load shows nothing for a file it cannot read: a search passes
    // over such files.
    void SetQuiet(bool bQuiet) { m_bQuiet = bQuiet; }

    // The tables in archive order.
    bool ListTables(QStringList& tables);

    QString m_strSignature;     // the nine signature bytes
    QString m_strReadSignature; // the signature part of the archive's first text
    QString m_strSourcePath;    // path of the data file the archive was made from
    int m_nProduct = 0;
    int m_nYear = 0;
    QString m_strUnit;
    QString m_strOperator;      // "name(number)"
    QString m_strTime;          // "%Y年%m月%d日%H时%M分"
    QString m_strIdCode;        // identification code of the bound database
    QString m_strArchiveIdCode; // identification code read from an archive
    bool m_bDeclined = false;   // a load ended because the operator declined to replace the file
    QStringList m_notRestored;  // tables of a load whose rows were not all restored
    Database* m_pDb = nullptr;

private:
    void WriteHeader(BakWriter& ar) const;
    bool WriteArchive(BakWriter& ar);
    bool WriteTable(const QString& strTable, BakWriter& ar, bool bBatched);
    bool ReadArchive(int nMode, BakReader& ar);
    bool ReadHeader(int nMode, BakReader& ar);
    bool RestoreBody(int nMode, BakReader& ar);
    bool RestoreTables(int nTables, BakReader& ar, bool bSealed);
    bool ReadTable(BakReader& ar, Database* pDst, bool bSealed);

    QkBakIdentity m_identity;
    BakCreateTables m_createTables;
    BakRestoredCheck m_restoredCheck;
    QStringList m_passwords;
    bool m_bQuiet = false;
};
