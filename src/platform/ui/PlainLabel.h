#pragma once

#include <QLabel>

// A label that shows its text as it stands. A plain QLabel reads a text with
// a tag in its first line as markup, so a name the clerk typed as "<b>…"
// would lose its tag and turn bold.
class PlainLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PlainLabel(QWidget* pParent = nullptr);
    PlainLabel(const QString& strText, QWidget* pParent);
};
