#include "platform/ui/MessageBoxHandler.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallMessageBoxHandler();
    return 0;
}
