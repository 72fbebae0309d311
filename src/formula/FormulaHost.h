#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CCaculate;
class CQkVarList;
class Database;

// What the formula engine needs of the running application, which builds on
// this layer and installs it at start-up with SetFormulaHost. An empty member
// means the application gives nothing of that kind.
struct CFormulaHost
{
    // The open year data file; null or closed when none is open.
    std::function<Database*()> dataFile;
    // The name of the operator logged in.
    std::function<QString()> operatorName;
    // Offers a function the evaluator does not know to the modules in turn:
    // 1 handled (result and type set), 0 no module's, any other value a
    // failure with the evaluator's error code set.
    std::function<int(CCaculate* pEval, const QString& strName, const QString& strArgs, QString* pResult,
                      int* pType)>
        callFunction;
    // Whether a module gives a function of that name (the names callFunction
    // would not answer 0 for).
    std::function<bool(const QString& strName)> knowsFunction;
    // Appends the default variables of module nSoft; nothing when no module
    // has that number.
    std::function<void(int nSoft, CQkVarList* pList)> defaultVariables;
    // How long one query of sql() may run before it fails with the query
    // error; a formula must not hang the program.
    int nQueryTimeLimitMs = 750;
    // Appends the columns ("TABLE.COLUMN") of pDb that a formula's query may
    // not read: the modules' secrets, such as password hashes.
    std::function<void(Database* pDb, QStringList* pColumns)> secretColumns = {};
    // Who installed the host, so that only it takes the host away again.
    const void* pOwner = nullptr;
};

void SetFormulaHost(CFormulaHost host);
const CFormulaHost& GetFormulaHost();
