#pragma once

#include <QString>

// Installs the QMessageBox-based handler of ShowMessage; called once at start-up.
void InstallMessageBoxHandler();

// The caption of a box shown without one of its own: the product's name. It is
// kept here rather than as Qt's application display name, which Qt would append
// to every window title.
void SetMessageBoxCaption(const QString& strCaption);
QString MessageBoxCaption();
