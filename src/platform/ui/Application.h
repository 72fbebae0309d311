#pragma once

#include <QApplication>

// The program's application object: Qt's, with the last boundary of
// ErrorBoundary.h around every event it delivers, so that a DatabaseError
// escaping a timer or any other event handler is shown and the program goes
// on instead of ending. Commands and their update steps have boundaries of
// their own (CommandTable).
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* pReceiver, QEvent* pEvent) override;
};
