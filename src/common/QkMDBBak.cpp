#include "common/QkMDBBak.h"

#include "common/BakCipher.h"
#include "common/BakSection.h"
#include "common/BakStream.h"
#include "common/DbAccess.h"
#include "common/QkDate.h"
#include "common/QkString.h"
#include "common/SysCsTabRow.h"
#include "platform/Database.h"
#include "platform/FileReplace.h"
#include "platform/FileUse.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/SqlName.h"
#include "platform/Statement.h"
#include "platform/ReadTransaction.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <limits>
#include <optional>

namespace {
const char kSignature[] = "\x02\x03\x06\x04\x08\x1B\x15\x10\x07";
constexpr qsizetype kSignatureScan = 15;
constexpr qsizetype kSignatureMin = 9;
// The smallest table section: a one-byte head length and five integers.
constexpr qint64 kMinSection = 1 + 5 * 4;
// In place of the table count: the table sections are sealed.
constexpr qint32 kSealedMark = -1;
// Rows of a sealed section are written in batches of about this many bytes.
constexpr qsizetype kBatchBytes = 64 * 1024;

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// ASCII without a NUL: a terminated copy is the whole text.
bool isPlainAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) - 1u >= 0x7Fu)
            return false;
    return true;
}

// A text column's value from the database, as the archive holds it. ASCII is
// the same in UTF-8 and GBK and needs no conversion.
void writeTextValue(BakWriter& ar, QByteArrayView utf8)
{
    if (isAscii(utf8))
        ar.writeText(utf8);
    else
        ar.writeText(TrimBrokenDbcsTail(ToGbk(QString::fromUtf8(utf8))));
}

// The new data file of a restore, beside the file it is to replace; removed
// unless kept.
class ScratchFile
{
public:
    explicit ScratchFile(const QString& strBeside)
    {
        for (int n = 0; m_strPath.isEmpty() || QFileInfo::exists(m_strPath); ++n)
            m_strPath = strBeside + QStringLiteral(".restore") + (n ? QString::number(n) : QString());
    }
    ~ScratchFile()
    {
        if (m_bKept)
            return;
        m_db.close();
        QFile::remove(m_strPath);
        QFile::remove(m_strPath + QStringLiteral("-journal"));
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    Database& db() { return m_db; }
    const QString& path() const { return m_strPath; }
    void keep() { m_bKept = true; }

private:
    Database m_db;
    QString m_strPath;
    bool m_bKept = false;
};

// A new file gets the running program's version row before the archived
// SysCsTab rows arrive. When the archive brings its own, the archived one
// stands: it tells which program made the data, and the login refuses data
// of a newer program.
QList<qint64> versionRowIds(Database* pDb)
{
    QList<qint64> ids;
    if (!TableExists(pDb, QStringLiteral("SysCsTab")))
        return ids;
    Statement stmt = pDb->prepare(QStringLiteral("Select rowid From SysCsTab Where CS=? And CSN=?"));
    stmt.bindValues({CS_VERSION, 1});
    while (stmt.step())
        ids.append(stmt.longValue(0));
    return ids;
}

void dropCreatedVersionRows(Database* pDb, const QList<qint64>& created)
{
    if (created.isEmpty() || versionRowIds(pDb).size() <= created.size())
        return;
    for (qint64 id : created)
        pDb->execute(QStringLiteral("Delete From SysCsTab Where rowid=?"), {id});
}

// The insert of one archived table, with the table and column names of the
// target's schema; none when the target lacks the table or a column.
std::optional<Statement> prepareInsert(Database* pDb, const QString& strTable, const QStringList& columns)
{
    QString table;
    for (const QString& name : pDb->tableNames())
        if (name.compare(strTable, Qt::CaseInsensitive) == 0)
            table = name;
    if (table.isEmpty())
        return std::nullopt;
    const QList<FieldInfo> fields = pDb->fields(table);
    QStringList names, marks;
    for (const QString& column : columns) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) {
            return f.name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (field == fields.end() || names.contains(QuotedSqlName(field->name)))
            return std::nullopt;
        names.append(QuotedSqlName(field->name));
        marks.append(QStringLiteral("?"));
    }
    try {
        return pDb->prepare(
            QStringLiteral("Insert Into %1(%2) Values(%3)")
                .arg(QuotedSqlName(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

// Binds the next archived row to insert. ASCII texts, the same in GBK and
// UTF-8, are bound as they are from copies in texts, each terminated.
void bindRow(const BakSectionHead& s, BakReader& ar, Statement& insert, QByteArray& texts)
{
    int n = 1;
    for (qint32 i = 0; i < s.nLongs; ++i)
        insert.bind(n++, qint64(ar.readInt()));
    for (qint32 i = 0; i < s.nDoubles; ++i)
        insert.bind(n++, ar.readDouble());
    QVarLengthArray<std::pair<int, qsizetype>, 32> copied; // parameter, offset in texts
    texts.resize(0);
    for (qint32 i = 0; i < s.nTexts; ++i, ++n) {
        const QByteArrayView gbk = ar.readTextView();
        if (isPlainAscii(gbk)) {
            const qsizetype offset = texts.size();
            copied.append({n, offset});
            texts.resize(offset + gbk.size() + 1);
            std::memcpy(texts.data() + offset, gbk.data(), size_t(gbk.size()));
            texts[offset + gbk.size()] = '\0';
        } else {
            insert.bind(n, FromGbk(TrimBrokenDbcsTail(gbk.toByteArray())));
        }
    }
    for (const auto& [param, offset] : copied)
        insert.bindUtf8(param, texts.constData() + offset);
}

bool insertRow(const BakSectionHead& s, BakReader& ar, Statement& insert, QByteArray& texts)
{
    bindRow(s, ar, insert, texts);
    try {
        insert.exec();
        insert.reset();
        return true;
    } catch (const DatabaseError&) {
        insert.reset();
        return false;
    }
}

QVariantList readRow(const BakSectionHead& s, BakReader& ar)
{
    QVariantList values;
    for (qint32 i = 0; i < s.nLongs; ++i)
        values.append(qint64(ar.readInt()));
    for (qint32 i = 0; i < s.nDoubles; ++i)
        values.append(ar.readDouble());
    for (qint32 i = 0; i < s.nTexts; ++i)
        values.append(FromGbk(TrimBrokenDbcsTail(ar.readText())));
    return values;
}

// The items of a sealed body before its sealed bytes (layout in
// QkMDBBak.h), with every byte of the file before those, and its tag.
struct SealItems
{
    qint32 nRounds = 0;
    QByteArray salt;
    QByteArray nonce;
    QByteArray head;
    QByteArray tag;
    qint64 nStart = 0; // where the sealed bytes begin
    qint64 nBytes = 0; // how many there are, without the tag
};

// Reads the items of a sealed body at the reader's position: false, and
// back at the position, for a plain body. Throws BakFormatError.
bool readSealItems(BakReader& ar, SealItems& seal)
{
    const qint64 start = ar.position();
    if (ar.remaining() < 4 || ar.readInt() != kSealedMark) {
        ar.seek(start);
        return false;
    }
    seal.nRounds = ar.readInt();
    if (seal.nRounds < 1 || seal.nRounds > BakCipher::kMaxRounds)
        throw BakFormatError();
    seal.salt = ar.readBytes(BakCipher::kSaltSize);
    seal.nonce = ar.readBytes(BakCipher::kNonceSize);
    seal.nStart = ar.position();
    seal.nBytes = ar.remaining() - BakCipher::kTagSize;
    if (seal.nBytes < 0)
        throw BakFormatError();
    ar.skip(seal.nBytes);
    seal.tag = ar.readBytes(BakCipher::kTagSize);
    ar.seek(0);
    seal.head = ar.readBytes(seal.nStart);
    return true;
}

// The body of an archive (the bytes after its header), read from its start
// as often as needed: plain, or sealed and opened with a key.
class ArchiveBody
{
public:
    explicit ArchiveBody(BakReader& ar) : m_ar(ar), m_nStart(ar.position())
    {
        m_bSealed = readSealItems(ar, m_seal);
    }

    bool sealed() const { return m_bSealed; }

    // Reads the body through, with each password in turn when sealed, until
    // it proves whole: its table count. Throws BakFormatError.
    qint32 check(const QStringList& passwords)
    {
        if (!m_bSealed) {
            rewind();
            return scan();
        }
        for (const QString& password : passwords) {
            m_key = BakCipher::deriveKey(password, m_seal.salt, m_seal.nRounds);
            rewind();
            try {
                return scan();
            } catch (const BakFormatError&) {
                // Not this password's key, or damaged: the next may fit.
            }
        }
        throw BakFormatError();
    }

    // Back at the body's start; a sealed one with the key check() found.
    void rewind()
    {
        if (!m_bSealed) {
            m_ar.seek(m_nStart);
            return;
        }
        m_cipher.emplace(BakCipher::Direction::Open, m_key, m_seal.nonce, m_seal.head);
        m_ar.openSealed(m_seal.nStart, m_seal.nBytes, &*m_cipher, m_seal.tag);
    }

private:
    // A plain body's sections are read through; a sealed one's tag proves
    // them as they were written.
    qint32 scan()
    {
        const qint32 nTables = m_ar.readInt();
        if (nTables < 0 || nTables > m_ar.remaining() / kMinSection)
            throw BakFormatError();
        if (!m_bSealed)
            ScanTables(nTables, m_ar);
        m_ar.finish();
        return nTables;
    }

    BakReader& m_ar;
    qint64 m_nStart;
    bool m_bSealed = false;
    SealItems m_seal;
    QByteArray m_key;
    std::optional<BakCipher> m_cipher;
};

// The row as a statement the operator can read; never executed.
QString statementText(const QString& strHead, const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& value : values) {
        if (value.typeId() == QMetaType::QString)
            parts.append(QLatin1Char('\'') +
                         value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                         QLatin1Char('\''));
        else if (value.typeId() == QMetaType::Double)
            parts.append(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        else
            parts.append(value.toString());
    }
    return QStringLiteral("Insert Into ") + strHead + QStringLiteral("Values(") +
           parts.join(QLatin1Char(',')) + QLatin1Char(')');
}
} // namespace

CQkMDBBak::CQkMDBBak(Database* pDb, const QkBakIdentity& identity, BakCreateTables createTables)
    : m_strSignature(QString::fromLatin1(kSignature)), m_strReadSignature(m_strSignature),
      m_strSourcePath(pDb->path()), m_nProduct(identity.nProduct), m_nYear(identity.nYear),
      m_strUnit(identity.strUnit),
      m_strOperator(FormatString("%s(%s)", identity.strOperatorName, identity.strOperatorNo)),
      m_strTime(GetNowText(QStringLiteral("%Y年%m月%d日%H时%M分"))), m_pDb(pDb), m_identity(identity),
      m_createTables(std::move(createTables))
{
    Q_ASSERT(pDb && pDb->isOpen());
    try {
        m_strIdCode = QueryScalarString(pDb, QStringLiteral("Select iif(Count(*)>0,max(AN),'') From SysTab"));
    } catch (const DatabaseError&) {
        // A scratch database without SysTab has no code.
    }
    m_strArchiveIdCode = m_strIdCode;
}

bool CQkMDBBak::SaveArchive(const QString& strPath)
{
    // The file renamed over would live on only in the program's connection.
    if (!CheckFileNotInUse(strPath))
        return false;
    QSaveFile file(strPath);
    // Each failure names the file and, where the system tells it, why: the
    // routine backup's folder is set in another dialog and never shown.
    const auto tell = [&strPath](const QString& strPrompt, const QString& strReason) {
        ShowMessage(strPrompt + u'\n' + strPath + (strReason.isEmpty() ? QString() : u'\n' + strReason));
    };
    // An archive holds personal data: the owner's alone.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        tell(QStringLiteral("无效的文件名。"), file.errorString());
        return false;
    }
    const auto failed = [&file, &tell](const QString& strReason) {
        file.cancelWriting();
        tell(QStringLiteral("保存文档失败。"), strReason);
        return false;
    };
    BakWriter ar(&file);
    try {
        if (!WriteArchive(ar)) {
            file.cancelWriting();
            return false;
        }
        ar.flush();
    } catch (const DatabaseError& e) {
        return failed(e.message());
    } catch (const BakCipherError&) {
        return failed(QString());
    }
    if (ar.failed())
        return failed(file.errorString());
    QString strError;
    if (!CommitSaveFile(file, &strError)) {
        tell(QStringLiteral("保存文档失败。"), strError);
        return false;
    }
    return true;
}

bool CQkMDBBak::ListTables(QStringList& tables)
{
    tables = m_pDb->tableNames();
    std::stable_sort(tables.begin(), tables.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const char* name : {"QkReportSQL", "SysCsTab", "SysTab"}) {
        const QString first = QString::fromLatin1(name);
        const auto found = std::find_if(tables.begin(), tables.end(), [&](const QString& t) {
            return t.compare(first, Qt::CaseInsensitive) == 0;
        });
        if (found == tables.end())
            continue;
        tables.erase(found);
        tables.prepend(first);
    }
    return true;
}

void CQkMDBBak::WriteHeader(BakWriter& ar) const
{
    ar.writeText(ToGbk(m_strSignature) + '/' + ToGbk(m_strIdCode));
    ar.writeText(ToGbk(m_strSourcePath));
    ar.writeInt(m_nProduct);
    ar.writeInt(m_nYear);
    ar.writeText(ToGbk(m_strUnit));
    ar.writeText(ToGbk(m_strOperator));
    ar.writeText(ToGbk(m_strTime));
}

bool CQkMDBBak::WriteArchive(BakWriter& ar)
{
    // One read, so that every table is of the same moment; it leaves other
    // programs their writes, which wait only to commit.
    ReadTransaction snapshot(*m_pDb);
    QStringList tables;
    ListTables(tables);
    const QString password = m_passwords.value(0);
    const bool bSealed = !password.isEmpty();
    const QByteArray salt = bSealed ? BakCipher::randomBytes(BakCipher::kSaltSize) : QByteArray();
    const QByteArray nonce = bSealed ? BakCipher::randomBytes(BakCipher::kNonceSize) : QByteArray();
    QByteArray head;
    BakWriter headAr(&head);
    WriteHeader(headAr);
    if (bSealed) {
        headAr.writeInt(kSealedMark);
        headAr.writeInt(BakCipher::kRounds);
        headAr.writeBytes(salt);
        headAr.writeBytes(nonce);
    }
    headAr.flush();
    ar.writeBytes(head);
    std::optional<BakCipher> cipher;
    if (bSealed) {
        cipher.emplace(BakCipher::Direction::Seal, BakCipher::deriveKey(password, salt, BakCipher::kRounds),
                       nonce, head);
        ar.setCipher(&*cipher);
    }
    ar.writeInt(qint32(tables.size()));
    for (const QString& table : tables)
        if (!WriteTable(table, ar, bSealed))
            return false;
    if (cipher) {
        ar.setCipher(nullptr);
        ar.writeBytes(cipher->tag());
    }
    return true;
}

bool CQkMDBBak::WriteTable(const QString& strTable, BakWriter& ar, bool bBatched)
{
    if (!TableExists(m_pDb, strTable))
        return false;
    const QList<FieldInfo> fields = m_pDb->fields(strTable);
    if (fields.isEmpty()) {
        ShowMessage(strTable + QStringLiteral("表中无表栏，备份失败！"));
        return false;
    }
    const QString invalid = strTable + QStringLiteral("表中有无效的栏，备份失败！");
    QStringList longs, doubles, texts;
    for (const FieldInfo& f : fields) {
        // The head joins the names with commas: a comma in one would make
        // the whole archive unreadable.
        if (f.name.contains(QLatin1Char(','))) {
            ShowMessage(invalid);
            return false;
        }
        if (f.type == FieldType::Long || f.type == FieldType::Integer)
            longs.append(f.name);
        else if (f.type == FieldType::Double)
            doubles.append(f.name);
        else if (f.type == FieldType::Text)
            texts.append(f.name);
        else {
            ShowMessage(invalid);
            return false;
        }
    }
    const QStringList names = longs + doubles + texts;
    QStringList selected;
    for (const QString& name : names)
        selected.append(QuotedSqlName(name));
    std::optional<Statement> rows;
    try {
        rows.emplace(m_pDb->prepare(QStringLiteral("Select ") + selected.join(QLatin1Char(',')) +
                                    QStringLiteral(" From ") + QuotedSqlName(strTable)));
    } catch (const DatabaseError&) {
        ShowMessage(strTable + QStringLiteral("表中的记录行无法打开，备份失败！"));
        return false;
    }
    ar.writeText(ToGbk(strTable + QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')')));
    ar.writeInt(qint32(names.size()));
    ar.writeInt(qint32(longs.size()));
    ar.writeInt(qint32(doubles.size()));
    ar.writeInt(qint32(texts.size()));
    // The row count precedes the rows, and counting them in the file would
    // read every page twice: the writer holds the rows until their count is
    // known, a plain section's all at once, a sealed one's in batches.
    if (bBatched)
        ar.writeInt(kBatchedRows);
    ar.beginCount();
    const int nLongs = int(longs.size());
    const int nDoubles = int(doubles.size());
    qint32 nRows = 0;
    while (rows->step()) {
        if (nRows == std::numeric_limits<qint32>::max()) {
            ShowMessage(invalid);
            return false;
        }
        ++nRows;
        for (int i = 0; i < nLongs; ++i) {
            const qint64 value = rows->longValue(i);
            // Four bytes hold a Jet Long; a larger value would come back wrong.
            if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
                ShowMessage(invalid);
                return false;
            }
            ar.writeInt(qint32(value));
        }
        for (int i = nLongs; i < nLongs + nDoubles; ++i)
            ar.writeDouble(rows->doubleValue(i));
        for (int i = nLongs + nDoubles; i < names.size(); ++i)
            writeTextValue(ar, rows->utf8Value(i));
        if (bBatched && ar.countedBytes() >= kBatchBytes) {
            ar.endCount(nRows);
            ar.beginCount();
            nRows = 0;
        }
    }
    ar.endCount(nRows);
    if (bBatched && nRows > 0)
        ar.writeInt(0);
    return true;
}

bool CQkMDBBak::LoadArchive(const QString& strPath, int nMode)
{
    const auto failed = [this] {
        if (!m_bQuiet)
            ShowMessage(QStringLiteral("打开文档失败。"));
        return false;
    };
    // A pipe's opening would wait for a writer that never comes.
    if (!QFileInfo(strPath).isFile())
        return failed();
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed();
    if (file.size() == 0)
        return false;
    try {
        BakReader ar(&file);
        return ReadArchive(nMode, ar);
    } catch (const BakFormatError&) {
    } catch (const BakCipherError&) {
    } catch (const DatabaseError&) {
    }
    return failed();
}

bool CQkMDBBak::ReadArchive(int nMode, BakReader& ar)
{
    if (nMode == BAK_MODE_SIGNATURE) {
        QByteArray head = ar.readAtMost(kSignatureScan);
        if (head.size() < kSignatureMin)
            return false;
        const qsizetype zero = head.indexOf('\0');
        if (zero >= 0)
            head.truncate(zero);
        return head.contains(ToGbk(m_strSignature));
    }
    if (nMode < BAK_MODE_HEADER || nMode > BAK_MODE_IMPORT || !ReadHeader(nMode, ar))
        return false;
    if (nMode == BAK_MODE_HEADER)
        return true;
    return RestoreBody(nMode, ar);
}

bool CQkMDBBak::ReadHeader(int nMode, BakReader& ar)
{
    // The code itself may hold "/": only the first one separates.
    const QByteArray kind = ar.readText();
    const qsizetype slash = kind.indexOf('/');
    m_strReadSignature = FromGbk(slash < 0 ? kind : kind.left(slash));
    m_strArchiveIdCode = slash < 0 ? QString() : FromGbk(kind.mid(slash + 1));
    if (m_strReadSignature != m_strSignature)
        return false;
    m_strSourcePath = FromGbk(ar.readText());
    const bool bSameProgram = nMode != BAK_MODE_IMPORT;
    m_nProduct = ar.readInt();
    if (bSameProgram && m_nProduct != m_identity.nProduct)
        return false;
    m_nYear = ar.readInt();
    if (bSameProgram && m_nYear != m_identity.nYear)
        return false;
    m_strUnit = FromGbk(ar.readText());
    m_strOperator = FromGbk(ar.readText());
    m_strTime = FromGbk(ar.readText());
    return true;
}

bool CQkMDBBak::RestoreBody(int nMode, BakReader& ar)
{
    if (m_strArchiveIdCode != m_strIdCode &&
        ShowMessage(FormatString("当前数据文件的标识码为：“%s”，\n备份件的标识码为：“%s”，\n两者不一致！\n"
                                 "用备份件替换当前数据文件吗？",
                                 m_strIdCode, m_strArchiveIdCode),
                    Msg::YesNo | Msg::IconQuestion | Msg::DefButton2) != Msg::IdYes) {
        m_bDeclined = true;
        return false;
    }
    ArchiveBody body(ar);
    const qint32 nTables = body.check(m_passwords);
    if (nMode == BAK_MODE_RESTORE && m_pDb->tableNames().size() != nTables &&
        ShowMessage(QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？"),
                    Msg::YesNo | Msg::IconQuestion) != Msg::IdYes) {
        m_bDeclined = true;
        return false;
    }
    body.rewind();
    // The bytes were checked; a file changed since is caught by finish().
    if (ar.readInt() != nTables)
        throw BakFormatError();
    return RestoreTables(nTables, ar, body.sealed());
}

bool CQkMDBBak::RestoreTables(int nTables, BakReader& ar, bool bSealed)
{
    const QString target = m_pDb->path();
    ScratchFile scratch(target);
    Database& dst = scratch.db();
    const QString createFailed = QStringLiteral("创建当前年度数据文件失败！");
    if (!CreateDatabase(&dst, scratch.path())) {
        ShowMessage(createFailed);
        return false;
    }
    try {
        if (m_createTables)
            m_createTables(&dst);
    } catch (const DatabaseError&) {
        ShowMessage(createFailed);
        return false;
    }
    const QList<qint64> createdVersionRows = versionRowIds(&dst);
    Transaction trans(dst);
    for (int i = 0; i < nTables; ++i)
        if (!ReadTable(ar, &dst, bSealed))
            return false;
    ar.finish();
    dropCreatedVersionRows(&dst, createdVersionRows);
    trans.commit();
    if (const QString refusal = m_restoredCheck ? m_restoredCheck(&dst) : QString(); !refusal.isEmpty()) {
        ShowMessage(refusal, Msg::IconError);
        return false;
    }
    dst.close();

    m_pDb->close();
    if (!ReplaceFile(scratch.path(), target)) {
        ShowMessage(QStringLiteral("删除当前数据文件失败！"));
        OpenDatabase(m_pDb, target);
        return false;
    }
    scratch.keep();
    return true;
}

bool CQkMDBBak::ReadTable(BakReader& ar, Database* pDst, bool bSealed)
{
    const BakSectionHead section = ReadSectionHead(ar, bSealed);
    std::optional<Statement> insert = prepareInsert(pDst, section.strTable, section.columns);
    bool bGoingOn = false; // the operator chose to go on without this table's failing rows
    QByteArray texts;      // the row's texts bound as they are
    const bool bRead = ForEachRow(section, ar, [&] {
        const qint64 row = ar.position();
        ar.keepFrom(row); // for the question below
        if (insert && insertRow(section, ar, *insert, texts))
            return true;
        ar.seek(row);
        if (bGoingOn) {
            SkipRow(section, ar);
            return true;
        }
        const QVariantList values = readRow(section, ar);
        if (ShowMessage(
                FormatString("执行下列语句出错：\n%s\n\t继续吗？", statementText(section.strHead, values)),
                Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
            return false;
        bGoingOn = true;
        m_notRestored.append(section.strTable);
        return true;
    });
    ar.keepFrom(-1);
    return bRead;
}
