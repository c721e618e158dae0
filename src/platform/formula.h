#pragma once
// Arithmetic of the formula texts (templates, notes), evaluated here instead
// of by a script engine: numbers ("." as the decimal point), + - * / ^,
// \ (integer division), Mod, parentheses and unary signs. Nothing else runs.

#include <QString>
#include <stdexcept>

namespace formula {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Precedence as the classic engine: ^, then unary signs, then * and /, then \,
// then Mod, then + and -; each level left to right. \ and Mod round their
// operands to whole numbers first (halves to even). Throws Error on any
// other token, on division by zero, on a result out of range and on more
// than 200 levels of parentheses and unary signs.
double evaluate(const QString& text);

}  // namespace formula
