#pragma once

#include <QObject>

// Shows every message box's text as it stands, also the boxes Qt's own file
// and print dialogs raise: a QMessageBox reads a text with a tag in its
// first line as markup, so a file named after a report "<u>乙</u>" would be
// asked about as another name, underlined. Installed on the application.
class PlainMessageBoxes : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
