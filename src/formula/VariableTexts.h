#pragma once

#include "formula/QkVar.h"

#include <QList>
#include <QString>

// Texts of the variables dialogs.

// "字符" for type 5, "数值" for 4, "自动" for any other type.
QString VariableTypeText(int nType);
// The type a type text stands for: 5, 4, or 100 (自动) for any other text.
int VariableTypeFromText(const QString& strText);

// A variable name: "#" and one or more ASCII letters and digits, as the
// name's edit takes them; a formula ends a name at any other character.
bool IsValidVariableName(const QString& strName);

// The clipboard text of copied variables: per variable four lines, each ended
// by "\n": name, expression, type ("%d"), note.
QString VariablesToClipText(const QList<CQkVar>& vars);
// The variables of such a text; a last variable cut short gets empty texts.
QList<CQkVar> VariablesFromClipText(const QString& strText);
