#pragma once

#include <QList>
#include <QString>

// Paper forms the program adds for a printer, in the place of the Windows
// spooler's forms: CUPS has no form database to add to, so the forms live in
// the program's settings store (SettingsKey, an INI file under the user's
// config folder) and the printer's paper list is completed with them.
struct PaperForm
{
    QString strPrinter; // printer the form belongs to
    QString strName;
    int nWidth = 0;  // 0.1 mm
    int nLength = 0; // 0.1 mm
};

// The forms of one printer, in the settings store's order.
QList<PaperForm> GetPaperForms(const QString& strPrinter);

// Removes the printer's form of that name, if there is one. False when the
// settings file cannot be written.
bool DeletePaperForm(const QString& strPrinter, const QString& strName);

// Adds a form; a form of the same printer and name is replaced. False when
// the settings file cannot be written.
bool AddPaperForm(const PaperForm& form);
