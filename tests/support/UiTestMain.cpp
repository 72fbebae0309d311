// Runs the widget tests of one folder inside a QApplication on the offscreen
// platform, with HOME and the XDG folders pointed at a temporary folder.
#include "support/TestHome.h"

#include <QApplication>

int main(int argc, char** argv)
{
    return RunTestsIn<QApplication>(argc, argv);
}
