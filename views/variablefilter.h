#pragma once
// The text of a variables page's filter box as a test of one row: the row
// passes when its name or its value holds the text, letter case aside
// (Russian letters too). '*' stands for any run of characters and '?' for
// any one character; the rest is plain text.
#include <QString>
#include <QStringList>

class VariableFilter {
public:
    VariableFilter() = default;
    explicit VariableFilter(const QString& text) { setText(text); }

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // An empty filter (or one of '*' only) lets every row pass.
    bool passesAll() const { return m_passesAll; }

    // The form of a text that matches() compares: folded letter case.
    static QString folded(const QString& text) { return text.toCaseFolded(); }
    // Whether a folded text holds the pattern.
    bool matches(const QString& foldedText) const;
    bool matches(const QString& foldedName, const QString& foldedValue) const
    {
        return m_passesAll || matches(foldedName) || matches(foldedValue);
    }

private:
    QString m_text;
    // The pattern split at each '*': every piece must appear, in order.
    QStringList m_pieces;
    bool m_passesAll = true;
};
