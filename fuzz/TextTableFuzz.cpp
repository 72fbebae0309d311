// libFuzzer target for the reader of imported text tables: any bytes, decoded
// as GBK, must give rows of at least one cell that, written again and read
// back, have the same shape, never a crash.
//
// Build with clang: cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang
//   -DCMAKE_CXX_COMPILER=clang++ -DVODI_FUZZ=ON -DVODI_TESTS=OFF -DVODI_BENCH=OFF
// Run: build-fuzz/fuzz/TextTableFuzz -max_total_time=600 corpus/
#include "forms/TextTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QStringList> rows = TextTable::Parse(bytes);
    for (const QStringList& row : rows)
        if (row.isEmpty())
            std::abort();
    // The format cannot tell a last empty row from none.
    if (!rows.isEmpty() && rows.back() == QStringList{QString()})
        return 0;
    // Characters GBK cannot hold come back as '?', so only the shape is compared.
    const QList<QStringList> again = TextTable::Parse(TextTable::Format(rows));
    if (again.size() != rows.size())
        std::abort();
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (again[r].size() != rows[r].size())
            std::abort();
    return 0;
}
