#include "platform/XdgAssociation.h"

#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace {
// The extension becomes part of file names below; only letters and digits are
// let through.
bool isPlainExtension(const QString& ext)
{
    if (ext.isEmpty())
        return false;
    for (QChar c : ext)
        if (c.unicode() >= 0x80 || !c.isLetterOrNumber())
            return false;
    return true;
}

// A desktop-entry string value: backslash and control characters escaped.
QString desktopString(const QString& text)
{
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'\n', QStringLiteral("\\n"));
    out.replace(u'\t', QStringLiteral("\\t"));
    out.replace(u'\r', QStringLiteral("\\r"));
    return out;
}

// The program as one quoted argument of Exec. Inside the quotes a backslash
// goes before each of these: " ` $ and the backslash itself; "%" is doubled;
// the line's own string escaping then doubles every backslash again.
QString execArgument(const QString& program)
{
    QString quoted;
    for (QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return desktopString(u'"' + quoted + u'"');
}

// Writes bytes to path unless the file holds them already: the program
// registers its files at every start, and rewriting them (and rebuilding the
// databases that index them) each time holds the start-up back.
bool writeFile(const QString& path, const QByteArray& bytes, bool* pChanged)
{
    // The desktop reads them; nobody else may change them, whatever the
    // umask or the rights of a file they replace.
    const QFileDevice::Permissions rights =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (QFile old(path);
        old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes)
        return old.permissions() == rights || old.setPermissions(rights);
    *pChanged = true;
    if (!CreatePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(rights))
        return false;
    file.write(bytes);
    return CommitSaveFile(file);
}

QByteArray mimeXml(const QString& mimeType, const QString& description, const QString& iconName,
                   const QString& ext)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    writer.writeStartElement(QStringLiteral("mime-info"));
    writer.writeStartElement(QStringLiteral("mime-type"));
    writer.writeAttribute(QStringLiteral("type"), mimeType);
    writer.writeTextElement(QStringLiteral("comment"), description);
    if (!iconName.isEmpty()) {
        writer.writeEmptyElement(QStringLiteral("icon"));
        writer.writeAttribute(QStringLiteral("name"), iconName);
    }
    writer.writeEmptyElement(QStringLiteral("glob"));
    writer.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + ext.toLower());
    writer.writeEndDocument();
    return xml;
}

QByteArray desktopEntry(const QString& mimeType, const QString& description, const QString& program,
                        const QString& iconName)
{
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\n");
    entry += QStringLiteral("Name=") + desktopString(description) + u'\n';
    entry += QStringLiteral("Exec=") + execArgument(program) + QStringLiteral(" %f\n");
    if (!iconName.isEmpty())
        entry += QStringLiteral("Icon=") + iconName + u'\n';
    entry += QStringLiteral("MimeType=") + mimeType + QStringLiteral(";\nNoDisplay=true\nTerminal=false\n");
    return entry.toUtf8();
}

void runIfInstalled(const QString& tool, const QString& folder)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return;
    QProcess process;
    process.start(exe, {folder});
    if (!process.waitForFinished(30000))
        process.kill();
    process.waitForFinished(1000);
}
} // namespace

QString XdgMimeTypeOf(const QString& strExt)
{
    return QStringLiteral("application/x-") + strExt.toLower() + QStringLiteral("file");
}

bool WriteXdgFileAssociation(const QString& strExt, const QString& strDescription, const QString& strProgram,
                             const QString& strIconFile)
{
    if (!isPlainExtension(strExt))
        return false;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString baseName = strExt.toLower() + QStringLiteral("file");
    const QString mimeType = XdgMimeTypeOf(strExt);

    bool bChanged = false;
    QString iconName;
    if (!strIconFile.isEmpty()) {
        const QString suffix = QFileInfo(strIconFile).suffix().toLower();
        QFile icon(strIconFile);
        if ((suffix != QStringLiteral("png") && suffix != QStringLiteral("svg") &&
             suffix != QStringLiteral("xpm")) ||
            !icon.open(QIODevice::ReadOnly))
            return false;
        iconName = QString(mimeType).replace(u'/', u'-');
        if (!writeFile(dataHome + QStringLiteral("/icons/") + iconName + u'.' + suffix, icon.readAll(),
                       &bChanged))
            return false;
    }
    if (!writeFile(dataHome + QStringLiteral("/mime/packages/") + baseName + QStringLiteral(".xml"),
                   mimeXml(mimeType, strDescription, iconName, strExt), &bChanged))
        return false;
    if (!writeFile(dataHome + QStringLiteral("/applications/") + baseName + QStringLiteral(".desktop"),
                   desktopEntry(mimeType, strDescription, strProgram, iconName), &bChanged))
        return false;
    if (!bChanged)
        return true;

    runIfInstalled(QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime"));
    runIfInstalled(QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications"));
    return true;
}
