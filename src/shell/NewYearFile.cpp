#include "shell/NewYearFile.h"

#include "common/DbAccess.h"
#include "common/QkDate.h"
#include "common/QkDbset.h"
#include "common/QkLogTask.h"
#include "common/QkNumber.h"
#include "common/SysCsTabRow.h"
#include "platform/FileReplace.h"
#include "platform/FileUse.h"
#include "platform/Transaction.h"
#include "shell/Leftovers.h"
#include "shell/QkApp.h"
#include "module/QkEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString NormalizeAccountFolder(const QString& strFolder)
{
    QString folder = QDir::fromNativeSeparators(strFolder.trimmed());
    if (!folder.startsWith(u'/') || folder.contains(QStringLiteral("//")))
        return {};
    static const QString forbidden = QStringLiteral("\\*:?\"<>|");
    for (const QChar c : folder)
        if (forbidden.contains(c))
            return {};
    if (!folder.endsWith(u'/'))
        folder += u'/';
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts))
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    if (!CreatePrivateFolder(folder))
        return {};
    return folder;
}

QStringList ListYearFiles(const QString& strFolder, const QString& strExt)
{
    QStringList years;
    const QFileInfoList files = QDir(strFolder).entryInfoList({QStringLiteral("*.") + strExt}, QDir::Files,
                                                              QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        const QString title = file.completeBaseName();
        if (title.size() != 4 || years.contains(title) ||
            !file.permissions().testFlag(QFileDevice::WriteOwner))
            continue;
        CQkEnvironment env;
        // A file another instance is writing is there all the same.
        if (env.Open(file.absoluteFilePath(), QStringLiteral("101"), false, strExt) ||
            env.LastError() == CQkEnvironment::kErrorBusy)
            years.append(title);
    }
    std::sort(years.begin(), years.end());
    return years;
}

QString ChooseSourceYear(const QStringList& years, int nNewYear)
{
    QString source;
    for (const QString& year : years)
        if (StrToIntDef(year, 0) < nNewYear)
            source = year;
    return source.isEmpty() ? years.value(0) : source;
}

namespace {
// A calendar moved from a leap year keeps 29 February only where its new
// year has one: elsewhere the day becomes the 28th, as the calendar's own
// rules refuse a day that its month does not have. A month that then starts
// no later than the one before it starts a day after that one: two months
// on one day leave one without days.
void keepLeapDaysReal(Database* pDb)
{
    const QString kFormat = QStringLiteral("yyyyMMdd");
    QList<std::pair<int, QString>> rows;
    Statement stmt = pDb->prepare(QStringLiteral(
        "Select CSN,RTrim(CsVal) From SysCsTab Where CS=4 And Len(RTrim(CsVal))=8 Order By CSN"));
    while (stmt.step())
        rows.append({int(stmt.longValue(0)), stmt.textValue(1)});
    QDate previous;
    bool bPreviousMoved = false;
    for (const auto& [nCsN, stored] : std::as_const(rows)) {
        QString text = stored;
        if (text.mid(4) == QStringLiteral("0229") && GetDaysInMonth(text.left(4).toInt(), 2) < 29)
            text = text.left(4) + QStringLiteral("0228");
        QDate date = QDate::fromString(text, kFormat);
        if ((bPreviousMoved || text != stored) && date.isValid() && previous.isValid() && date <= previous)
            date = previous.addDays(1);
        if (date.isValid())
            text = date.toString(kFormat);
        bPreviousMoved = text != stored;
        if (bPreviousMoved)
            pDb->execute(QStringLiteral("Update SysCsTab Set CsVal=? Where CS=4 And CSN=?"), {text, nCsN});
        previous = date;
    }
}

// The version row the earlier year brings stands, not the one the new file
// was made with, as in a restore: it tells which program made the data, and
// the login refuses a newer program's.
void keepSourceVersionRow(Database* pSrc, Database* pDst)
{
    const QString table = QStringLiteral("SysCsTab");
    const QString where = QStringLiteral(" From SysCsTab Where CS=? And CSN=1");
    if (TableExists(pSrc, table) && TableExists(pDst, table) &&
        QueryScalarInt(pSrc, QStringLiteral("Select Count(*)") + where, {CS_VERSION}) > 0)
        pDst->execute(QStringLiteral("Delete") + where, {CS_VERSION});
}
} // namespace

bool CopyFromYear(CQkApp& app, Database* pSrc, Database* pDst, int nNewYear, QString* pFailed)
{
    QK_Dbset rs(0, 0, 7, pSrc);
    for (int i = 0; i < 7; ++i)
        rs.m_aTextName[i] = QStringLiteral("Expr100%1").arg(i);
    rs.Open(
        QStringLiteral("SELECT TRIM(NA),TRIM(KJ),TRIM(AN),TRIM(JT),TRIM(T1),TRIM(T13),TRIM(PY) FROM SYSTAB"));
    if (rs.IsEOF()) {
        *pFailed = QStringLiteral("SYSTAB");
        return false;
    }
    const QStringList unit = rs.m_aText;
    rs.Close();
    pDst->execute(QStringLiteral("INSERT INTO SYSTAB(NA,KJ,AN,PY,MM,JT,T1,T13) VALUES(?,?,?,?,0,?,?,?)"),
                  {unit[0], unit[1], unit[2], nNewYear, unit[3], unit[4], unit[5]});

    const QString opr = QStringLiteral("OPR");
    const QString hash = QStringLiteral("PSDHASH");
    if (FieldExists(pSrc, opr, hash) && !FieldExists(pDst, opr, hash))
        pDst->execute(QStringLiteral("ALTER TABLE OPR ADD COLUMN PSDHASH CHAR(100)"));
    keepSourceVersionRow(pSrc, pDst);
    *pFailed = app.CopySystemTables(pSrc, pDst);
    if (!pFailed->isEmpty())
        return false;

    if (TableExists(pDst, QStringLiteral("SysCsTab"))) {
        const int nShift = nNewYear - StrToIntDef(unit[6], 0);
        pDst->execute(
            QStringLiteral("Update SysCsTab Set CsVal=(CAST(Substr(RTrim(CsVal),1,4) AS INTEGER)+?)||"
                           "Substr(RTrim(CsVal),5,4) Where CS=4 And Len(RTrim(CsVal))=8"),
            {nShift});
        keepLeapDaysReal(pDst);
        pDst->execute(QStringLiteral("Delete From SYSCSTAB Where CS=9000"));
        pDst->execute(QStringLiteral("Delete From SYSCSTAB Where CS=6"));
    }
    return true;
}

namespace {
// Fills the new file's tables in one transaction; false when the copy from
// pSrc failed (*pDetail names what). Database errors throw.
bool fillYearFile(CQkApp& app, Database* pDb, int nYear, Database* pSrc, QString* pDetail)
{
    Transaction trans(*pDb);
    app.CreateSystemTables(pDb);
    if (pSrc) {
        if (!CopyFromYear(app, pSrc, pDb, nYear, pDetail))
            return false;
    } else {
        app.InitSystemTables(pDb, nYear);
    }
    trans.commit();
    return true;
}
} // namespace

bool YearFileFitsEngine(const QString& strFile)
{
    return PathFitsEngine(strFile + QStringLiteral(".new"));
}

namespace {
// Builds strFile as "<strFile>.new" and gives it its name when whole; the
// exclusive use of strFile is held.
NewYearResult buildAndName(CQkApp& app, const QString& strFile, int nYear, Database* pSrc, QString* pDetail)
{
    const QString building = strFile + QStringLiteral(".new");
    Database db;
    if (!CreateDatabase(&db, building))
        return NewYearResult::CreateFailed;
    NewYearResult result = NewYearResult::Created;
    try {
        if (!fillYearFile(app, &db, nYear, pSrc, pDetail))
            result = NewYearResult::CopyFailed;
    } catch (const DatabaseError& e) {
        *pDetail = e.message();
        result = NewYearResult::CreateFailed;
    }
    db.close();
    if (result == NewYearResult::Created && !MoveNewFile(building, strFile))
        result = NewYearResult::CreateFailed;
    return result;
}
} // namespace

NewYearResult BuildYearFile(CQkApp& app, const QString& strFile, int nYear, Database* pSrc, QString* pDetail)
{
    if (!YearFileFitsEngine(strFile))
        return NewYearResult::PathTooLong;
    ExclusiveFileUse use(strFile);
    // A folder that takes no lock file takes no year file either.
    if (!use.isHeld())
        return use.isInUse() ? NewYearResult::Busy : NewYearResult::CreateFailed;
    RemoveLeftovers(strFile);
    const NewYearResult result = buildAndName(app, strFile, nYear, pSrc, pDetail);
    // Told once the file stands under its name: a build cut short made none.
    if (result == NewYearResult::Created && pSrc)
        CQkLogTask(5, QStringLiteral("建立年数据文件：%1").arg(nYear));
    if (result != NewYearResult::Created) {
        RemoveLeftovers(strFile);
        // No year file came of it: its lock file would be all that is left.
        // Nobody else can hold it while this use is held.
        if (!QFileInfo::exists(strFile))
            QFile::remove(FileUseLockPath(strFile));
    }
    return result;
}
