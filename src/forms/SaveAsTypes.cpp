/*
 * Makes the decisions of a Save-As prompt without its window. A type number ties together an
 * extension and a filter entry, and SaveAsExtension settles which numbers exist: an empty answer
 * means unknown. ReadSaveAsSettings fetches the folder and type of the last use, the proposal
 * functions turn such values into a path and a selection, and AcceptSaveAsPath checks the chosen
 * path and writes both settings back.
 */
#include "forms/SaveAsTypes.h"

#include "common/QkPathName.h"
#include "platform/FileNameOfTitle.h"
#include "common/QkRegistry.h"
#include "common/QkString.h"
#include "platform/FileUse.h"
#include "platform/Message.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kDirValue = QStringLiteral("SaveAsDir");
const QString kTypeValue = QStringLiteral("SaveAsType");

bool isKnownExtension(const QString& strExt)
{
    // XLS is listed although no type writes it, so that it counts as an extension to replace and
    // not as part of the name.
    static const QStringList known = {"TXT", "XLS", "XLSX", "MDB"};
    return known.contains(strExt);
}
} // namespace

QString SaveAsExtension(int nType)
{
    switch (nType) {
    case SaveAsType::Text:
        return QStringLiteral("txt");
    case SaveAsType::Excel:
        return QStringLiteral("xlsx");
    case SaveAsType::Access:
        return QStringLiteral("mdb");
    }
    return QString();
}

QString SaveAsFilterEntry(int nType)
{
    switch (nType) {
    case SaveAsType::Text:
        return QStringLiteral("0 文本文件(*.txt)");
    case SaveAsType::Excel:
        return QStringLiteral("1 Excel文件(*.xlsx)");
    case SaveAsType::Access:
        return QStringLiteral("2 Access数据库文件(*.mdb)");
    }
    return QString();
}

int SaveAsTypeOfFilter(const QString& strEntry)
{
    bool ok = false;
    // "1 Excel文件(*.xlsx)" gives 1. Text without a leading number gives 0, the same as the text
    // type.
    const int n = GetFirstWord(strEntry).toInt(&ok);
    return ok ? n : 0;
}

bool SaveAsTypesValid(const QList<int>& types)
{
    if (types.isEmpty())
        return false;
    for (int n : types)
        if (SaveAsExtension(n).isEmpty())
            return false;
    return true;
}

int SaveAsPreselectedType(const QList<int>& types, int nRemembered)
{
    // The caller must rule out an empty list, for instance with SaveAsTypesValid: the assertion is
    // absent from release builds and front() needs an element.
    Q_ASSERT(!types.isEmpty());
    return types.contains(nRemembered) ? nRemembered : types.front();
}

QString SaveAsProposedPath(const QString& strFolder, const QString& strTitle, const QString& strExt)
{
    QString folder = StripTrailingChars(strFolder, QStringLiteral("/\\"));
    // Tests strFolder, not the stripped text: "/" strips to nothing, and the path joined below
    // then still starts at the root.
    if (strFolder.isEmpty())
        folder = QDir::homePath();
    return folder + u'/' + FileNameOfTitle(strTitle) + u'.' + strExt;
}

QString SaveAsRetypedName(const QString& strName, int nType)
{
    const QString ext = SaveAsExtension(nType);
    const QString current = GetPathExt(strName);
    if (current.compare(ext, Qt::CaseInsensitive) == 0)
        return strName;
    // An unknown ending belongs to the name: "v1.2" saved as Excel becomes "v1.2.xlsx".
    QString name = isKnownExtension(current) ? GetPathTitle(strName) : strName;
    // Otherwise "out/" would become a file with nothing but an extension inside the folder out.
    name = StripTrailingChars(name, QStringLiteral("/\\"));
    return name + u'.' + ext;
}

void ReadSaveAsSettings(const QString& strSettingsPath, QString& strFolder, int& nType)
{
    CQkRegistry reg;
    reg.ReadString(SettingsRoot::CurrentUser, strSettingsPath, kDirValue, strFolder);
    QString type;
    reg.ReadString(SettingsRoot::CurrentUser, strSettingsPath, kTypeValue, type);
    bool ok = false;
    nType = type.trimmed().toInt(&ok);
    if (!ok)
        nType = 0;
}

bool AcceptSaveAsPath(const QString& strPath, const QList<int>& types, const QString& strSettingsPath,
                      int& nType)
{
    CQkRegistry reg;
    // Written before the checks, so the folder is remembered even when the name is refused.
    reg.WriteString(SettingsRoot::CurrentUser, strSettingsPath, kDirValue, GetPathFolder(strPath));
    const QString ext = GetPathExt(strPath);
    // -1 marks "not found", since 0 is the text type. The caller sees it after a refused
    // extension.
    nType = -1;
    for (int n : types)
        if (ext.compare(SaveAsExtension(n), Qt::CaseInsensitive) == 0)
            nType = n;
    if (nType < 0) {
        ShowMessage(QStringLiteral("“") + strPath +
                        QStringLiteral("”，文件名不正确，没有带正确的扩展（类型）名！"),
                    Msg::IconError);
        return false;
    }
    // Catches a name that is blank before its extension, such as " .txt".
    if (TrimChars(GetPathTitle(strPath), kWhiteSpace).isEmpty()) {
        ShowMessage(QStringLiteral("空文件名！"), Msg::IconError);
        return false;
    }
    reg.WriteString(SettingsRoot::CurrentUser, strSettingsPath, kTypeValue, QString::number(nType));
    // The folder test comes first, so the in-use check is not run on a folder.
    return !QFileInfo(strPath).isDir() && CheckFileNotInUse(strPath);
}
