// Runs the widget-free tests of one folder inside a QCoreApplication, with HOME
// and the XDG folders pointed at a temporary folder.
#include "support/TestHome.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    return RunTestsIn<QCoreApplication>(argc, argv);
}
