#include "platform/PaperForms.h"

#include "platform/SettingsKey.h"

#include <QStringList>

namespace {
// One key per printer below this; each value is a form, named by the form
// and holding "width length" in 0.1 mm.
const QString kFormsPath = QStringLiteral("Software\\DaVavo\\PaperForms\\");

QString printerPath(const QString& strPrinter)
{
    // A backslash would split the key path; printers have none, but be safe.
    return kFormsPath + QString(strPrinter).replace(u'\\', u'/');
}
} // namespace

QList<PaperForm> GetPaperForms(const QString& strPrinter)
{
    QList<PaperForm> forms;
    SettingsKey key;
    QStringList names;
    if (key.open(SettingsRoot::CurrentUser, printerPath(strPrinter)) != SettingsError::Success ||
        key.valueNames(names) != SettingsError::Success)
        return forms;
    for (const QString& strName : std::as_const(names)) {
        QString strValue;
        if (strName.isEmpty() || key.queryValue(strName, strValue) != SettingsError::Success)
            continue;
        const QStringList sizes = strValue.split(u' ', Qt::SkipEmptyParts);
        if (sizes.size() == 2)
            forms.append({strPrinter, strName, sizes[0].toInt(), sizes[1].toInt()});
    }
    return forms;
}

bool DeletePaperForm(const QString& strPrinter, const QString& strName)
{
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, printerPath(strPrinter)) != SettingsError::Success)
        return true; // no form of that printer
    const long nResult = key.deleteValue(strName);
    return nResult == SettingsError::Success || nResult == SettingsError::FileNotFound;
}

bool AddPaperForm(const PaperForm& form)
{
    SettingsKey key;
    return key.create(SettingsRoot::CurrentUser, printerPath(form.strPrinter)) == SettingsError::Success &&
           key.setValue(form.strName, QStringLiteral("%1 %2").arg(form.nWidth).arg(form.nLength)) ==
               SettingsError::Success;
}
