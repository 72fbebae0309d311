#pragma once

class QCoreApplication;
class QTranslator;

// Installs Qt's own Chinese translation (qtbase_zh_CN from Qt's translations
// folder) in pApp, so that Qt's dialogs and standard buttons speak the
// program's language whatever the user's locale, with the few texts of the file
// dialogs that translation lacks. Returns the translator, owned by pApp (and
// owning the supplement), or null when the translation is not installed.
QTranslator* InstallQtTranslation(QCoreApplication* pApp);
