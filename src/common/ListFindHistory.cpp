/*
 * Keeps a find dialog's texts as numbered values under the owner's key, reading them back by
 * number and rewriting them from 1 on each save.
 */
#include "common/ListFindHistory.h"

#include "common/QkRegistry.h"

QStringList LoadListFindHistory(const QString& strOwner)
{
    // By number: the store does not keep the order in which values were written.
    QStringList names;
    QStringList data;
    CQkRegistry registry;
    if (!registry.EnumValues(SettingsRoot::CurrentUser, ListFindHistoryPath(strOwner), names, data, 2))
        return {};
    return data;
}

// Saving does not look for duplicates, so a caller that wants none asks here first.
bool ListFindHistoryHas(const QStringList& history, const QString& strText)
{
    return history.contains(strText, Qt::CaseInsensitive);
}

void SaveListFindHistory(const QString& strOwner, const QStringList& history, const QString& strText)
{
    const QString strKey = ListFindHistoryPath(strOwner);
    const QStringList texts = QStringList(history) << strText;
    CQkRegistry registry;
    // With 50 texts stored the new one has index 50, and the loop ends before it.
    for (int i = 0; i < texts.size() && i < kListFindHistoryMax; ++i) {
        if (!registry.WriteString(SettingsRoot::CurrentUser, strKey, QString::number(i + 1), texts[i]))
            break;
    }
}
