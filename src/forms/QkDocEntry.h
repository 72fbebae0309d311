#pragma once

#include <QString>

// One openable entry of a document type: one line of a module's template
// list. A plain value.
class CQkDocEntry
{
public:
    bool operator==(const CQkDocEntry& other) const = default;

    int m_nForm = 0;        // template number of the documents opened from it
    QString m_strName;      // the title of its documents
    QString m_strDesc;      // 功能说明; the name when none is given
    bool m_bNoNew = false;  // can only be opened, no new document made from it
    QString m_strRight;     // four-character right code the operator needs
    int m_nIcon = 0;        // icon resource id
    bool m_bEnabled = true; // the operator holds m_strRight
    bool m_bStored = false; // an added entry: a stored template, not registered
};
