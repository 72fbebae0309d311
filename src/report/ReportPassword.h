#pragma once

#include <QString>

// A report's write and read passwords are kept as salted hashes in the form
// of the operators' PSDHASH. Reports of older files may still hold a clear
// password (digits and Latin letters only, so never taken for a hash); it is
// accepted when read and hashed before anything is written.

// True when strStored is a hash text rather than a clear password.
bool IsReportPasswordHash(const QString& strStored);

// The form to store: "" for no password, a hash text kept as it is, and a
// clear password hashed.
QString StoredReportPassword(const QString& strStored);

// The one check of a typed password against a stored form (hash or clear);
// case counts, nothing is trimmed. False for an empty stored form.
bool CheckReportPassword(const QString& strStored, const QString& strTyped);
