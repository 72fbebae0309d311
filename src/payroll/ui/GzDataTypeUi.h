#pragma once

#include "forms/ui/FormDataTypeUi.h"

#include <functional>

class CQkModuleContext;

// The payroll module's widget side: its page in the template box (the
// template list of its document types) and its settings menu 设置 with the
// four settings commands, and its document types. Each command is enabled while the operator holds
// its right and no document window is open, and its handler checks both
// again before it opens its dialog on the open year data file.
class CGzDataTypeUi : public CFormDataTypeUi
{
public:
    explicit CGzDataTypeUi(CQkDataType& type);

    QList<CommandItem> GetSettingsMenu() const override;

protected:
    // The salary tables: editing 145, 177 to 179 (right 0604) and query 146,
    // 170 to 172 (right 0605), each with F5 among its shortcuts; then the
    // annual table 173 (0609) and the pay slips 148 (0608), each paging with
    // Ctrl+PgUp and Ctrl+PgDn, and the summary 147 (0606).
    void RegisterFormTypes(CQkModuleFrame& frame) override;

private:
    void addSettingsCommand(int nId, const QString& strRight, std::function<void(CQkModuleContext&)> open);
};
