/*
 * Stores one style number per module in the parameters database and masks it to two bits when
 * read, so 6 gives 2.
 */
#include "forms/FormListStyle.h"

#include "common/SysCsTabRow.h"

int LoadListStyle(Database* pParamDb, int nModule)
{
    CSysCsTabRow row;
    if (row.Read(CS_FRAME_STATE, nModule, &row, pParamDb) != 1)
        return -1;
    return row.m_strCsVal.toInt() & 3;
}

void SaveListStyle(Database* pParamDb, int nModule, int nStyle)
{
    CSysCsTabRow row;
    row.Set(CS_FRAME_STATE, nModule, QString(), QString::number(nStyle));
    row.Replace(row, pParamDb);
}
