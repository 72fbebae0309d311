#include "common/QkMDBBak.h"

#include "common/BakStream.h"
#include "common/DbAccess.h"
#include "common/QkDate.h"
#include "common/QkString.h"
#include "common/SysCsTabRow.h"
#include "platform/Database.h"
#include "platform/FileReplace.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace {
const char kSignature[] = "\x02\x03\x06\x04\x08\x1B\x15\x10\x07";
constexpr qsizetype kSignatureScan = 15;
constexpr qsizetype kSignatureMin = 9;
// The smallest table section: a one-byte head length and five integers.
constexpr qint64 kMinSection = 1 + 5 * 4;

QString quoted(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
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

// The items of a table section before its rows, checked against each other
// and against the bytes that remain.
struct SectionHead
{
    QString strHead;
    QString strTable;
    QStringList columns;
    qint32 nLongs = 0;
    qint32 nDoubles = 0;
    qint32 nTexts = 0;
    qint32 nRows = 0;
};

// The fewest bytes a row takes: every text at least its length byte.
qint64 fixedRowBytes(const SectionHead& s)
{
    return 4 * qint64(s.nLongs) + 8 * qint64(s.nDoubles) + s.nTexts;
}

SectionHead readSectionHead(BakReader& ar)
{
    SectionHead s;
    s.strHead = FromGbk(ar.readText());
    const qint32 nColumns = ar.readInt();
    s.nLongs = ar.readInt();
    s.nDoubles = ar.readInt();
    s.nTexts = ar.readInt();
    s.nRows = ar.readInt();
    const qsizetype open = s.strHead.indexOf(QLatin1Char('('));
    if (open <= 0 || !s.strHead.endsWith(QLatin1Char(')')))
        throw BakFormatError();
    s.strTable = s.strHead.left(open);
    s.columns = s.strHead.mid(open + 1, s.strHead.size() - open - 2).split(QLatin1Char(','));
    if (s.nLongs < 0 || s.nDoubles < 0 || s.nTexts < 0 ||
        qint64(s.nLongs) + s.nDoubles + s.nTexts != s.columns.size() || nColumns != s.columns.size())
        throw BakFormatError();
    if (s.nRows < 0 || s.nRows > ar.remaining() / fixedRowBytes(s))
        throw BakFormatError();
    return s;
}

// The whole of nTables sections is there and consistent: a damaged archive
// is refused before anything is built.
void scanTables(qint32 nTables, BakReader& ar)
{
    for (qint32 i = 0; i < nTables; ++i) {
        const SectionHead s = readSectionHead(ar);
        const qint64 nNumbers = 4 * qint64(s.nLongs) + 8 * qint64(s.nDoubles);
        if (s.nTexts == 0) {
            ar.skip(nNumbers * s.nRows);
            continue;
        }
        for (qint32 r = 0; r < s.nRows; ++r) {
            ar.skip(nNumbers);
            for (qint32 t = 0; t < s.nTexts; ++t)
                ar.skipText();
        }
    }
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
        if (field == fields.end() || names.contains(quoted(field->name)))
            return std::nullopt;
        names.append(quoted(field->name));
        marks.append(QStringLiteral("?"));
    }
    try {
        return pDb->prepare(
            QStringLiteral("Insert Into %1(%2) Values(%3)")
                .arg(quoted(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

bool insertRow(std::optional<Statement>& insert, const QVariantList& values)
{
    if (!insert)
        return false;
    try {
        insert->bindValues(values);
        insert->exec();
        insert->reset();
        return true;
    } catch (const DatabaseError&) {
        insert->reset();
        return false;
    }
}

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
    QSaveFile file(strPath);
    // An archive holds personal data: the owner's alone.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        ShowMessage(QStringLiteral("无效的文件名。"));
        return false;
    }
    BakWriter ar(&file);
    try {
        if (!WriteArchive(ar)) {
            file.cancelWriting();
            return false;
        }
        ar.flush();
    } catch (const DatabaseError&) {
        file.cancelWriting();
        ShowMessage(QStringLiteral("保存文档失败。"));
        return false;
    }
    if (ar.failed() || !file.commit()) {
        ShowMessage(QStringLiteral("保存文档失败。"));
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

bool CQkMDBBak::WriteArchive(BakWriter& ar)
{
    // One read transaction, so that every table and its row count are of the
    // same moment.
    Transaction snapshot(*m_pDb);
    QStringList tables;
    ListTables(tables);
    ar.writeText(ToGbk(m_strSignature) + '/' + ToGbk(m_strIdCode));
    ar.writeText(ToGbk(m_strSourcePath));
    ar.writeInt(m_nProduct);
    ar.writeInt(m_nYear);
    ar.writeText(ToGbk(m_strUnit));
    ar.writeText(ToGbk(m_strOperator));
    ar.writeText(ToGbk(m_strTime));
    ar.writeInt(qint32(tables.size()));
    for (const QString& table : tables)
        if (!WriteTable(table, ar))
            return false;
    return true;
}

bool CQkMDBBak::WriteTable(const QString& strTable, BakWriter& ar)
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
        selected.append(quoted(name));
    const QString from = QStringLiteral(" From ") + quoted(strTable);
    std::optional<Statement> rows;
    try {
        rows.emplace(m_pDb->prepare(QStringLiteral("Select ") + selected.join(QLatin1Char(',')) + from));
    } catch (const DatabaseError&) {
        ShowMessage(strTable + QStringLiteral("表中的记录行无法打开，备份失败！"));
        return false;
    }
    const int nRows = QueryScalarInt(m_pDb, QStringLiteral("Select COUNT(*)") + from);

    ar.writeText(ToGbk(strTable + QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')')));
    ar.writeInt(qint32(names.size()));
    ar.writeInt(qint32(longs.size()));
    ar.writeInt(qint32(doubles.size()));
    ar.writeInt(qint32(texts.size()));
    ar.writeInt(nRows);
    const int nLongs = int(longs.size());
    const int nDoubles = int(doubles.size());
    for (int r = 0; r < nRows; ++r) {
        if (!rows->step())
            throw DatabaseError(-1, QStringLiteral("rows of ") + strTable +
                                        QStringLiteral(" changed while read"));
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
            ar.writeText(TrimBrokenDbcsTail(ToGbk(rows->textValue(i))));
    }
    return true;
}

bool CQkMDBBak::LoadArchive(const QString& strPath, int nMode)
{
    const QString failed = QStringLiteral("打开文档失败。");
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(failed);
        return false;
    }
    if (file.size() == 0)
        return false;
    try {
        BakReader ar(&file);
        return ReadArchive(nMode, ar);
    } catch (const BakFormatError&) {
    } catch (const DatabaseError&) {
    }
    ShowMessage(failed);
    return false;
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
    if (nMode < BAK_MODE_HEADER || nMode > BAK_MODE_IMPORT)
        return false;

    const QList<QByteArray> kind = ar.readText().split('/');
    m_strReadSignature = FromGbk(kind.value(0));
    m_strArchiveIdCode = FromGbk(kind.value(1));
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
    if (nMode == BAK_MODE_HEADER)
        return true;

    if (m_strArchiveIdCode != m_strIdCode &&
        ShowMessage(FormatString("当前数据文件的标识码为：“%s”，\n备份件的标识码为：“%s”，\n两者不一致！\n"
                                 "用备份件替换当前数据文件吗？",
                                 m_strIdCode, m_strArchiveIdCode),
                    Msg::YesNo | Msg::IconQuestion | Msg::DefButton2) != Msg::IdYes)
        return false;
    const qint32 nTables = ar.readInt();
    if (nTables < 0 || nTables > ar.remaining() / kMinSection)
        throw BakFormatError();
    if (nMode == BAK_MODE_RESTORE && m_pDb->tableNames().size() != nTables &&
        ShowMessage(QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？"),
                    Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return false;
    const qint64 nSections = ar.position();
    scanTables(nTables, ar);
    ar.seek(nSections);
    return RestoreTables(nTables, ar);
}

bool CQkMDBBak::RestoreTables(int nTables, BakReader& ar)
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
        if (!ReadTable(ar, &dst))
            return false;
    dropCreatedVersionRows(&dst, createdVersionRows);
    trans.commit();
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

bool CQkMDBBak::ReadTable(BakReader& ar, Database* pDst)
{
    const SectionHead section = readSectionHead(ar);
    std::optional<Statement> insert = prepareInsert(pDst, section.strTable, section.columns);
    QVariantList values;
    values.reserve(section.columns.size());
    for (qint32 r = 0; r < section.nRows; ++r) {
        values.clear();
        for (qint32 i = 0; i < section.nLongs; ++i)
            values.append(qint64(ar.readInt()));
        for (qint32 i = 0; i < section.nDoubles; ++i)
            values.append(ar.readDouble());
        for (qint32 i = 0; i < section.nTexts; ++i)
            values.append(FromGbk(TrimBrokenDbcsTail(ar.readText())));
        if (insertRow(insert, values))
            continue;
        if (ShowMessage(
                FormatString("执行下列语句出错：\n%s\n\t继续吗？", statementText(section.strHead, values)),
                Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
            return false;
    }
    return true;
}
