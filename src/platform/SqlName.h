#pragma once

#include <QString>

// A table or column name as an SQL identifier: in double quotes, each quote
// of the name doubled, so that no name can end the identifier early.
QString QuotedSqlName(const QString& strName);
