/*
 * Answers by name whether an operator's query may call a function: a fixed list of engine
 * functions is searched first, and a name it lacks is left to IsJetFunction, whose answer is
 * final.
 */
#include "platform/QueryFunctions.h"

#include "platform/JetDialect.h"

#include <QByteArray>

namespace {
// Adding a name here opens it to operators' queries at once, as nothing else is asked about it.
const char* const kEngineFunctions[] = {
    // values and texts
    "abs", "char", "coalesce", "concat", "concat_ws", "hex", "ifnull", "iif", "instr", "length", "likelihood",
    "likely", "lower", "ltrim", "max", "min", "nullif", "octet_length", "quote", "random", "replace", "round",
    "rtrim", "sign", "substr", "substring", "trim", "typeof", "unicode", "unlikely", "upper",
    // dates
    "current_date", "current_time", "current_timestamp", "date", "datetime", "julianday", "strftime", "time",
    "timediff", "unixepoch",
    // arithmetic
    "acos", "asin", "atan", "atan2", "ceil", "ceiling", "cos", "degrees", "exp", "floor", "ln", "log",
    "log10", "log2", "mod", "pi", "pow", "power", "radians", "sin", "sqrt", "tan", "trunc",
    // aggregates and windows
    "avg", "count", "group_concat", "string_agg", "sum", "total", "row_number", "rank", "dense_rank",
    "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value", "last_value", "nth_value"};
} // namespace

bool IsQueryFunction(const char* pName)
{
    if (!pName)
        return false;
    // qstricmp takes no account of the case of Latin letters: "SUM" and "Sum" both match "sum".
    for (const char* name : kEngineFunctions)
        if (qstricmp(name, pName) == 0)
            return true;
    return IsJetFunction(pName);
}
