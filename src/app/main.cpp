/*
 * Builds the Qt application, its translation and message boxes, then the product and the startup
 * object that opens it and runs until the event loop ends.
 */
#include "app/ui/GzProduct.h"
#include "common/ui/QtTranslation.h"
#include "forms/ui/SpecialPrintDlg.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxHandler.h"
#include "shell/ui/QkStartup.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("DaVavo"));
    QApplication::setApplicationName(QStringLiteral("vodi"));
    InstallQtTranslation(&app);
    InstallMessageBoxHandler();

    CGzProduct product;
    product.SetSpecialPrintDialog(MakeSpecialPrintDialog(product));
    // The lambda holds product by reference, so product must be declared before startup and
    // outlive it.
    CQkStartup startup(product, [&product](CQkDataType& type) { return product.CreateModuleUi(type); });
    if (!startup.InitInstance(QApplication::arguments().mid(1))) {
        startup.ExitInstance();
        return 0;
    }
    const int nCode = QApplication::exec();
    startup.ExitInstance();
    return nCode;
}
