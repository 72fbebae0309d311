/*
 * Sets the plain format in both constructors, so tags in a text show literally.
 */
#include "platform/ui/PlainLabel.h"

PlainLabel::PlainLabel(QWidget* pParent) : QLabel(pParent)
{
    setTextFormat(Qt::PlainText);
}

PlainLabel::PlainLabel(const QString& strText, QWidget* pParent) : QLabel(pParent)
{
    setTextFormat(Qt::PlainText);
    setText(strText);
}
