#include "formula/FormulaCache.h"

#include "formula/FormulaArgs.h"
#include "formula/FormulaComments.h"

#include <QHash>

#include <array>

namespace {
constexpr qsizetype kMaxEntries = 4096;
constexpr size_t kMemoSlots = 64;

// The texts found lately, by the address of their characters, in front of
// the hash: a salary table evaluates the very same text objects (its item
// formulas, its variables' values) row after row, and comparing an address
// is cheaper than hashing the text. A slot keeps its text alive, so an
// address seen again is the same unchanged text. Texts without a heap block
// of their own (literals, raw data) go to the hash.
template <typename T> struct Cache
{
    struct Slot
    {
        QString text;
        CLocalPtr<const T> entry;
    };
    QHash<QString, CLocalPtr<const T>> hash;
    std::array<Slot, kMemoSlots> memo;
};

template <typename T, typename Make>
CLocalPtr<const T> lookUp(Cache<T>& cache, const QString& text, Make make)
{
    typename Cache<T>::Slot* slot = nullptr;
    if (text.data_ptr().isMutable()) {
        slot = &cache.memo[(quintptr(text.constData()) >> 4) % kMemoSlots];
        if (slot->text.constData() == text.constData() && slot->text.size() == text.size())
            return slot->entry;
    }
    CLocalPtr<const T> entry;
    const auto it = cache.hash.constFind(text);
    if (it != cache.hash.constEnd()) {
        entry = it.value();
    } else {
        if (cache.hash.size() >= kMaxEntries) {
            cache.hash.clear();
            cache.memo = {};
        }
        entry = make(text);
        cache.hash.insert(text, entry);
    }
    if (slot)
        *slot = {text, entry};
    return entry;
}

CLocalPtr<const CCommentedFormula> readCommented(const QString& text)
{
    auto* raw = new CCommentedFormula;
    CLocalPtr<const CCommentedFormula> formula(raw);
    QString body = text;
    QString comment;
    if (!RemoveLineComments(body) || !RemoveBlockComments(body, false, comment) ||
        !RemoveBlockComments(body, true, raw->strNote)) {
        raw->nError = -13;
        raw->strNote.clear();
        return formula;
    }
    raw->nLabel = TakeFormulaLabel(body);
    raw->bBlank = IsBlankText(body);
    if (!raw->bBlank)
        raw->pProgram = CFormulaProgram::Parse(body);
    return formula;
}
} // namespace

CLocalPtr<const CFormulaProgram> CFormulaCache::Plain(const QString& text)
{
    thread_local Cache<CFormulaProgram> cache;
    return lookUp(cache, text, [](const QString& t) { return CFormulaProgram::Parse(t); });
}

CLocalPtr<const CCommentedFormula> CFormulaCache::Commented(const QString& text)
{
    thread_local Cache<CCommentedFormula> cache;
    return lookUp(cache, text, readCommented);
}
