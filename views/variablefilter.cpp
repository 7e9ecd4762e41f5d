#include "variablefilter.h"

namespace {
// Whether piece (with '?' for any character) matches text at position at.
bool pieceAt(const QString& text, qsizetype at, const QString& piece)
{
    const QChar* t = text.constData() + at;
    const QChar* p = piece.constData();
    for (qsizetype i = 0; i < piece.size(); ++i)
        if (p[i] != QLatin1Char('?') && p[i] != t[i])
            return false;
    return true;
}

// The first position at or after from where piece matches, or -1.
qsizetype findPiece(const QString& text, qsizetype from, const QString& piece)
{
    if (!piece.contains(QLatin1Char('?')))
        return text.indexOf(piece, from);
    for (qsizetype at = from; at + piece.size() <= text.size(); ++at)
        if (pieceAt(text, at, piece))
            return at;
    return -1;
}
}  // namespace

void VariableFilter::setText(const QString& text)
{
    m_text = text;
    m_pieces.clear();
    for (const QString& piece : folded(text).split(QLatin1Char('*'), Qt::SkipEmptyParts))
        m_pieces << piece;
    m_passesAll = m_pieces.isEmpty();
}

bool VariableFilter::matches(const QString& foldedText) const
{
    // Each piece at its first place after the one before: taking the
    // earliest place never loses a match, since '*' lies between pieces.
    qsizetype from = 0;
    for (const QString& piece : m_pieces) {
        const qsizetype at = findPiece(foldedText, from, piece);
        if (at < 0)
            return false;
        from = at + piece.size();
    }
    return true;
}
