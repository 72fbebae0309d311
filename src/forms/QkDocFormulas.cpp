// The base document's operation columns: formulas over the row's shown
// columns ("#c1" ...), column ranges ("#c2:4") and references to another
// column's formula ("@01"), evaluated row by row.
#include "forms/QkDoc.h"

#include "forms/ColumnEvaluator.h"
#include "platform/Message.h"

#include <algorithm>
#include <utility>

namespace {
// The leading digits of text as a number, 0 when none.
int leadingNumber(const QString& text, qsizetype* pDigits = nullptr)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isDigit())
        ++n;
    if (pDigits)
        *pDigits = n;
    // "12ab" gives 12 with 2 digits. No digits, or a number too large for int, gives 0, so callers
    // use the digit count to tell a missing number from a real 0.
    return text.left(n).toInt();
}
} // namespace

// Replaces "@01", "@02" and so on by the formula text of that template column, hidden columns
// included. With "#c1+#c2" in column 1, "@01+#c3" becomes "#c1+#c2+#c3". Each pass inserts the
// formula as earlier passes left it, so chains of references resolve in either direction.
void CQkDoc::ResolveFormulaReferences()
{
    for (qsizetype j = 0; j < m_arrFormula.size(); ++j) {
        const QString reference = QStringLiteral("@%1").arg(j + 1, 2, 10, QLatin1Char('0'));
        // A column's reference to itself is left in its text.
        for (qsizetype k = 0; k < m_arrFormula.size(); ++k)
            if (k != j)
                m_arrFormula[k].replace(reference, m_arrFormula[j]);
    }
}

QString CQkDoc::ExpandColumnRanges(const QString& strFormula, int nShownCols)
{
    QString f = strFormula;
    // Each round replaces one colon with text that has none, so the loop ends.
    for (qsizetype colon = f.indexOf(u':'); colon >= 0; colon = f.indexOf(u':')) {
        const QString left = f.left(colon);
        const QString right = f.mid(colon + 1);
        const qsizetype hash = left.lastIndexOf(u'#');
        // The last "#" before the colon must be followed directly by "c", with something after it
        // and after the colon; otherwise the text is returned with only the ranges found so far
        // expanded.
        if (left.size() < 3 || hash < 0 || left.lastIndexOf(u'c') != hash + 1 || right.isEmpty())
            return f;
        // Only a column reference right before the colon and a number right
        // after it make a range: a colon in a text ("8:30") is none.
        qsizetype nLeftDigits = 0, nDigits = 0;
        const int a = leadingNumber(left.mid(hash + 2), &nLeftDigits);
        const int b = std::min(leadingNumber(right, &nDigits), nShownCols + 1);
        // The digits after "#c" must run right up to the colon: in "#c2+8:30" they stop at "+", so
        // this is no range.
        if (nLeftDigits == 0 || hash + 2 + nLeftDigits != left.size() || nDigits == 0)
            return f;
        // "#c2:4" becomes "(#c2+#c3+#c4)". The brackets keep the sum one operand, as in "#c2:4*2".
        QString sum = QStringLiteral("(#c");
        for (int i = a; i < b; ++i)
            sum += QString::number(i) + QStringLiteral("+#c");
        sum += QString::number(b) + u')';
        f = f.left(hash) + sum + right.mid(nDigits);
    }
    return f;
}

bool CQkDoc::CompileColumnFormulas(CColumnEvaluator* pEval, QList<int>& positions, QStringList& formulas,
                                   bool bTell)
{
    // positions and formulas are parallel lists: the shown column, counted from 0, and the formula
    // computed for it. Only columns of kind 2 enter.
    positions.clear();
    formulas.clear();
    for (int nCol = 0; nCol < m_nShownCols; ++nCol)
        if (m_arrKind[m_arrShownIndex[nCol]] == 2) {
            positions.append(nCol);
            formulas.append(m_arrFormula[m_arrShownIndex[nCol]]);
        }
    // False also means there is nothing to compute, not just a bad formula.
    if (positions.isEmpty() || m_arrRows.isEmpty())
        return false;

    QList<int> labels;
    for (QString& formula : formulas) {
        const QString original = formula;
        if (!pEval->StripComments(formula)) {
            if (bTell)
                ShowMessage(QStringLiteral("栏公式：“") + original + QStringLiteral("”出错！"), Msg::Ok);
            return false;
        }
        // The label is taken off after the comments are gone and before ranges are expanded, so
        // what remains is the bare expression.
        labels.append(pEval->TakeLabel(formula));
        formula = ExpandColumnRanges(formula, m_nShownCols);
    }
    // Sorts by label, since EvaluateRow hands each result to the formulas after it. Labels 3, 1, 2
    // are evaluated as 1, 2, 3. All three lists swap together to stay aligned.
    for (qsizetype j = 0; j < labels.size(); ++j)
        for (qsizetype i = j + 1; i < labels.size(); ++i)
            if (labels[i] < labels[j]) {
                std::swap(labels[i], labels[j]);
                std::swap(positions[i], positions[j]);
                formulas.swapItemsAt(i, j);
            }

    QList<bool> numberColumns;
    for (int nCol = 0; nCol < m_nShownCols; ++nCol)
        numberColumns.append(isNumberColumn(m_arrShownIndex[nCol]));
    pEval->SetColumns(numberColumns);
    pEval->Prepare();
    pEval->m_bCommentMode = true;
    pEval->m_bLabelFilter = true;
    pEval->m_nLabel = 0;
    return true;
}

void CQkDoc::EvaluateRow(CColumnEvaluator* pEval, const QList<int>& positions, const QStringList& formulas,
                         QStringList* pRow)
{
    // Limits the copy to cells that both the evaluator and the row have. The evaluator counts
    // columns from 1, the row from 0.
    const int nColumns = qMin(pEval->GetColumnCount(), int(pRow->size()));
    for (int nCol = 0; nCol < nColumns; ++nCol)
        pEval->SetCell(nCol + 1, pRow->at(nCol));
    pEval->m_nWantedLabel = 0;
    pEval->m_nLabel = 0;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const int nTarget = positions[i];
        // An empty formula keeps the cell's present text; a failed evaluation empties the cell.
        QString strResult = pRow->value(nTarget);
        if (!formulas[i].isEmpty()) {
            int nType = 0;
            QString strValue;
            const bool bOk = pEval->Evaluate(strValue, nType, formulas[i]);
            // A second label left after compiling keeps the cell as it is.
            if (pEval->m_nLabel == pEval->m_nWantedLabel)
                strResult = bOk ? strValue : QString();
        }
        if (nTarget < pRow->size())
            (*pRow)[nTarget] = strResult;
        // Puts the result back into the evaluator, so that a later formula in the list reads the
        // new value and not the loaded one.
        if (nTarget < nColumns)
            pEval->SetCell(nTarget + 1, strResult);
    }
}

// Compiles once and uses the same evaluator for every row. When a formula does not compile, its
// message is shown and the rows stay as they were. Nothing is announced here: FillData and Reload
// call it inside their own edit.
void CQkDoc::CalculateRows()
{
    CColumnEvaluator eval;
    QList<int> positions;
    QStringList formulas;
    if (!CompileColumnFormulas(&eval, positions, formulas, true))
        return;
    for (QStringList& row : m_arrRows)
        EvaluateRow(&eval, positions, formulas, &row);
}
