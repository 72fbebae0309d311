/*
 * Each call builds the record afresh and returns it by value, so callers may alter theirs.
 */
#include "common/DefaultCellFont.h"

LogFont GetDefaultCellFont()
{
    LogFont lf;
    lf.lfHeight = 14;
    lf.lfWeight = 400;
    lf.lfCharSet = 134;
    lf.lfPitchAndFamily = 0x20;
    lf.lfFaceName = QStringLiteral("宋体");
    return lf;
}
