#include "common/ui/ResourceIcon.h"

#include "common/QkCommandIds.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QToolBar>

// Outside any namespace: the macro declares the resource's init function.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace {

// The standard icon name of each resource id that has one (the tool bar
// buttons by their command ids); the others are our own pictures.
struct ThemeIcon
{
    int nId;
    const char* pszName;
};

constexpr ThemeIcon kThemeIcons[] = {
    {130, "text-x-generic"},                // operation log
    {304, "x-office-spreadsheet"},          // report module
    {600, "folder"},                        // folder, format, department
    {601, "folder-open"},                   // open folder
    {605, "accessories-text-editor"},       // salary table editing
    {606, "drive-harddisk"},                // root of the account sets
    {609, "x-office-calendar"},             // business months
    {610, "dialog-password"},               // password
    {611, "user-info"},                     // employee
    {612, "text-x-generic-template"},       // transfer item without data
    {613, "x-office-document"},             // transfer item holding data
    {614, "avatar-default"},                // operator
    {615, "changes-allow"},                 // right
    {616, "text-x-preview"},                // salary query, salary item
    {620, "x-office-calendar"},             // month
    {621, "insert-text"},                   // variable
    {622, "document-print"},                // print field
    {625, "x-office-spreadsheet-template"}, // child table
    {626, "format-justify-fill"},           // column, pay slip
    {627, "format-justify-center"},         // head word
    {628, "format-justify-left"},           // head note
    {632, "x-office-address-book"},         // individual annual salary table
    {642, "x-office-presentation"},         // salary summary
    {686, "font-x-generic"},                // page fonts
    {Cmd::FileNew, "document-new"},
    {Cmd::FileOpen, "document-open"},
    {Cmd::FileSave, "document-save"},
    {Cmd::FilePrint, "document-print"},
    {Cmd::FilePrintPreview, "document-print-preview"},
    {Cmd::FileClose, "window-close"},
    {Cmd::EditCopy, "edit-copy"},
    {Cmd::EditCut, "edit-cut"},
    {Cmd::EditPaste, "edit-paste"},
    {Cmd::EditFind, "edit-find"},
    {Cmd::EditUndo, "edit-undo"},
    {Cmd::EditRedo, "edit-redo"},
    {QkCmd::Calculator, "accessories-calculator"},
    {Cmd::AppAbout, "help-about"},
    {Cmd::ContextHelp, "help-contents"},
};

const char* themeName(int nId)
{
    for (const ThemeIcon& icon : kThemeIcons)
        if (icon.nId == nId)
            return icon.pszName;
    return nullptr;
}

} // namespace

void UsePackagedIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString& path : system)
        if (!paths.contains(path))
            paths.append(path);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QLatin1String(kPackagedIconTheme));
    // Without a desktop Qt names hicolor, the base every theme inherits: it
    // holds programs' own icons, not the standard ones, and its index is
    // long. The packaged theme comes first then, and inherits it.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QLatin1String(kPackagedIconTheme));
}

namespace {
void prepareOnce()
{
    [[maybe_unused]] static const bool bReady = (initPictureResources(), UsePackagedIconTheme(), true);
}

// Our own picture is read only where the theme has none: reading one
// parses its SVG.
QIcon loadIcon(int nId)
{
    if (const char* pszName = themeName(nId)) {
        const QIcon themed = QIcon::fromTheme(QLatin1String(pszName));
        if (!themed.isNull() && !themed.availableSizes().isEmpty())
            return themed;
    }
    const QString strOwn = QStringLiteral(":/pictures/%1.svg").arg(nId);
    return QFile::exists(strOwn) ? QIcon(strOwn) : QIcon();
}

// Each picture is looked up once a run: the program's mark goes on every
// window, and a tree takes its images again at each refill. A theme's icon
// still follows a change of theme when it is drawn. The icons hold pixmaps,
// which go with the application object, not after it.
QHash<int, QIcon>& loadedIcons()
{
    static QHash<int, QIcon> icons;
    return icons;
}

void forgetIcons()
{
    loadedIcons().clear();
}
} // namespace

QIcon ResourceIcon(int nId)
{
    prepareOnce();
    QHash<int, QIcon>& icons = loadedIcons();
    if (const auto it = icons.constFind(nId); it != icons.cend())
        return *it;
    if (icons.isEmpty())
        qAddPostRoutine(forgetIcons);
    return *icons.insert(nId, loadIcon(nId));
}

void SetToolBarIcons(QToolBar* pBar)
{
    pBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* pAction : pBar->actions())
        pAction->setIcon(ResourceIcon(CommandTable::commandId(pAction)));
}
