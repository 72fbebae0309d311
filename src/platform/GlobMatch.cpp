/*
 * Matches a text against a GLOB pattern in one loop that remembers only the latest star and
 * returns to it on a mismatch. Both strings become UTF-32 first, so that one element takes one
 * whole code point, also beyond U+FFFF.
 */
#include "platform/GlobMatch.h"

#include <string>

namespace {
// Whether c is in the set whose text starts at p, just after its '['; p moves
// past the closing ']'. False in *pWhole when the set has no ']'.
bool inGlobSet(char32_t c, const std::u32string& pattern, size_t& p, bool* pWhole)
{
    bool bInvert = false;
    if (p < pattern.size() && pattern[p] == U'^') {
        bInvert = true;
        ++p;
    }
    bool bSeen = false;
    char32_t prior = 0;
    for (const size_t first = p; p < pattern.size(); ++p) {
        const char32_t pc = pattern[p];
        if (pc == U']' && p != first)
            break;
        // A '-' makes a range only between two characters. prior is cleared after a range, so in
        // "[a-c-e]" the second '-' stands for itself and 'd' is not in the set.
        if (pc == U'-' && prior != 0 && p + 1 < pattern.size() && pattern[p + 1] != U']') {
            ++p;
            bSeen = bSeen || (c >= prior && c <= pattern[p]);
            prior = 0;
        } else {
            bSeen = bSeen || c == pc;
            prior = pc;
        }
    }
    *pWhole = p < pattern.size();
    // Without a ']' this leaves p beyond the pattern, so the caller must look at *pWhole before it
    // uses p.
    ++p;
    return bSeen != bInvert;
}
} // namespace

bool GlobMatch(const QString& strText, const QString& strPattern)
{
    const std::u32string text = strText.toStdU32String();
    const std::u32string pattern = strPattern.toStdU32String();
    size_t t = 0;
    size_t p = 0;
    size_t starP = std::u32string::npos; // pattern position after the latest '*'
    size_t starT = 0;                    // text position that '*' stopped at
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            while (p < pattern.size() && pattern[p] == U'*')
                ++p;
            starP = p;
            starT = t;
            continue;
        }
        if (p < pattern.size()) {
            size_t next = p + 1;
            bool bWhole = true;
            const char32_t pc = pattern[p];
            const bool bTakes =
                pc == U'?' || (pc == U'[' ? inGlobSet(text[t], pattern, next, &bWhole) : pc == text[t]);
            if (!bWhole)
                return false;
            if (bTakes) {
                p = next;
                ++t;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        p = starP;
        // With "abcbd" and "a*bd", 'd' fails against 'c', so the star takes one more and "bd" is
        // tried from position 2, then from 3, where it fits.
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}
