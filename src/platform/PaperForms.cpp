#include "platform/PaperForms.h"

#include <QCoreApplication>
#include <QSettings>

#include <memory>

namespace {
const char* const kGroup = "PaperForms";

std::unique_ptr<QSettings> openStore()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(),
                                       QCoreApplication::applicationName());
}

QList<PaperForm> readAll(QSettings& store)
{
    QList<PaperForm> forms;
    const int nCount = store.beginReadArray(kGroup);
    for (int i = 0; i < nCount; ++i) {
        store.setArrayIndex(i);
        PaperForm form;
        form.strPrinter = store.value("printer").toString();
        form.strName = store.value("name").toString();
        form.nWidth = store.value("width").toInt();
        form.nLength = store.value("length").toInt();
        forms.append(form);
    }
    store.endArray();
    return forms;
}

// Printer names may hold any character, so the forms are one array of
// records rather than groups named after printers.
bool writeAll(QSettings& store, const QList<PaperForm>& forms)
{
    store.remove(kGroup);
    store.beginWriteArray(kGroup, int(forms.size()));
    for (int i = 0; i < forms.size(); ++i) {
        store.setArrayIndex(i);
        store.setValue("printer", forms[i].strPrinter);
        store.setValue("name", forms[i].strName);
        store.setValue("width", forms[i].nWidth);
        store.setValue("length", forms[i].nLength);
    }
    store.endArray();
    store.sync();
    return store.status() == QSettings::NoError;
}
} // namespace

QList<PaperForm> GetPaperForms(const QString& strPrinter)
{
    auto store = openStore();
    QList<PaperForm> forms;
    for (const PaperForm& form : readAll(*store))
        if (form.strPrinter == strPrinter)
            forms.append(form);
    return forms;
}

bool DeletePaperForm(const QString& strPrinter, const QString& strName)
{
    auto store = openStore();
    QList<PaperForm> forms = readAll(*store);
    forms.removeIf([&](const PaperForm& f) { return f.strPrinter == strPrinter && f.strName == strName; });
    return writeAll(*store, forms);
}

bool AddPaperForm(const PaperForm& form)
{
    auto store = openStore();
    QList<PaperForm> forms = readAll(*store);
    forms.append(form);
    return writeAll(*store, forms);
}
