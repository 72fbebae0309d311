#include "common/ui/QtTranslation.h"
#include "payroll/GzApp.h"
#include "platform/ui/MessageBoxHandler.h"
#include "shell/ui/QkStartup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("DaVavo"));
    QApplication::setApplicationName(QStringLiteral("vodi"));
    InstallQtTranslation(&app);
    InstallMessageBoxHandler();

    CGzApp gzApp;
    CQkStartup startup(gzApp);
    if (!startup.InitInstance(QApplication::arguments().mid(1))) {
        startup.ExitInstance();
        return 0;
    }
    const int nCode = QApplication::exec();
    startup.ExitInstance();
    return nCode;
}
