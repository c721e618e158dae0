/*
 * Evaluates an arithmetic text in one pass, without building a tree: every precedence level is a
 * method that calls the next tighter one and folds the values as they come. evaluate makes a
 * Parser for one text, and run drives it from sum down to number. The methods share the cursor at_
 * and the nesting count depth_. Failures leave as Error exceptions, so a value comes back just
 * when the whole text has been read.
 */
#include "platform/formula.h"

#include <cmath>
#include <limits>

namespace formula {

// what() holds the text as UTF-8, the encoding that message() decodes, so accents survive the
// round trip.
Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    double run() {
        skip();
        if (at_ >= s_.size())
            throw Error(QStringLiteral("La fórmula está vacía."));
        const double v = sum();
        if (at_ < s_.size())
            unexpected();
        return v;
    }

private:
    // Parentheses and unary signs nest by recursion: a text built to nest
    // deeper than any formula would overflow the stack instead.
    static constexpr int kMaxDepth = 200;
    // A reference, not a copy: the text has to outlive the parser.
    const QString& s_;
    int at_ = 0;
    int depth_ = 0;

    class Nested {
    public:
        explicit Nested(Parser& p) : p_(p) {
            // The count goes up before the test, so 200 open levels pass and the next one throws.
            // The destructor gives the level back when the scope ends.
            if (++p_.depth_ > kMaxDepth)
                throw Error(QStringLiteral("La fórmula tiene demasiados niveles de paréntesis o signos (más de %1).")
                                .arg(kMaxDepth));
        }
        ~Nested() { --p_.depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& p_;
    };

    void skip() {
        while (at_ < s_.size() && s_[at_].isSpace())
            ++at_;
    }
    bool take(QChar c) {
        skip();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool takeMod() {
        skip();
        // The word counts as an operator unless a letter follows: "7mod3" is read, "7 model" is
        // not.
        if (s_.mid(at_, 3).compare(QStringLiteral("mod"), Qt::CaseInsensitive) == 0 &&
            (at_ + 3 >= s_.size() || !s_[at_ + 3].isLetter())) {
            at_ += 3;
            return true;
        }
        return false;
    }
    [[noreturn]] void unexpected() {
        skip();
        if (at_ >= s_.size())
            throw Error(QStringLiteral("La fórmula está incompleta: ") + s_);
        throw Error(QStringLiteral("Fórmula no válida: \"") + s_.mid(at_, 1) + QStringLiteral("\" en la posición ") +
                    QString::number(at_ + 1) + QStringLiteral(" de ") + s_);
    }
    static double checked(double v) {
        // Tested after every operation that can leave the range, so an infinity cannot travel on.
        // (-8)^0.5 gives NaN and stops here as well.
        if (!std::isfinite(v))
            throw Error(QStringLiteral("Desbordamiento en la fórmula."));
        return v;
    }
    static qint64 whole(double v) {
        // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives
        // 4.
        const double r = std::nearbyint(v);
        // The limit lies just under 2^63, so the cast is defined; written as a negation, the test
        // refuses NaN too.
        if (!(std::fabs(r) < 9.2e18))
            throw Error(QStringLiteral("Desbordamiento en la fórmula."));
        return qint64(r);
    }
    static qint64 divisor(double v) {
        const qint64 d = whole(v);
        if (d == 0)
            throw Error(QStringLiteral("División por cero."));
        return d;
    }

    double sum() {
        double v = modulo();
        for (;;) {
            if (take(u'+'))
                v = checked(v + modulo());
            else if (take(u'-'))
                v = checked(v - modulo());
            else
                return v;
        }
    }
    double modulo() {
        double v = intDivision();
        while (takeMod()) {
            const qint64 d = divisor(intDivision());
            // The remainder takes the sign of the dividend: -7 Mod 3 is -1.
            v = double(whole(v) % d);
        }
        return v;
    }
    double intDivision() {
        double v = product();
        while (take(u'\\')) {
            const qint64 d = divisor(product());
            v = double(whole(v) / d);
        }
        return v;
    }
    double product() {
        double v = signedValue();
        for (;;) {
            if (take(u'*')) {
                v = checked(v * signedValue());
            } else if (take(u'/')) {
                const double d = signedValue();
                if (d == 0)
                    throw Error(QStringLiteral("División por cero."));
                v = checked(v / d);
            } else {
                return v;
            }
        }
    }
    // Unary signs, before a power or (2^-1) before the exponent.
    double withSign(double (Parser::*next)()) {
        // The sign is applied after next has read its operand. With power as next, -2^2 is -(2^2)
        // = -4.
        if (take(u'-')) {
            Nested n(*this);
            return -withSign(next);
        }
        if (take(u'+')) {
            Nested n(*this);
            return withSign(next);
        }
        return (this->*next)();
    }
    double signedValue() { return withSign(&Parser::power); }
    double power() {
        double v = primary();
        while (take(u'^')) {
            // The exponent is read without its own powers, which leaves a second ^ to this loop:
            // 2^3^2 is 8^2 = 64.
            const double e = withSign(&Parser::primary);
            // Caught before pow, whose infinity would be reported as an overflow.
            if (v == 0 && e < 0)
                throw Error(QStringLiteral("División por cero."));
            v = checked(std::pow(v, e));
        }
        return v;
    }
    double primary() {
        skip();
        if (take(u'(')) {
            Nested n(*this);
            const double v = sum();
            if (take(u')'))
                return v;
            // take has already skipped blanks, so this tells a text that ends too soon from one
            // with a wrong character.
            if (at_ >= s_.size())
                throw Error(QStringLiteral("Falta un paréntesis de cierre en la fórmula: ") + s_);
            unexpected();
        }
        return number();
    }
    double number() {
        const int start = at_;
        auto digits = [&] {
            const int from = at_;
            while (at_ < s_.size() && s_[at_] >= u'0' && s_[at_] <= u'9')
                ++at_;
            return at_ - from;
        };
        int n = digits();
        if (at_ < s_.size() && s_[at_] == u'.') {
            ++at_;
            n += digits();
        }
        // Digits on either side of the point are enough: "5." and ".5" pass this test, "." does
        // not.
        if (n == 0) {
            // The cursor goes back so that the message points at the start of the bad token.
            at_ = start;
            unexpected();
        }
        if (at_ < s_.size() && (s_[at_] == u'E' || s_[at_] == u'e')) {
            const int mark = at_++;
            if (at_ < s_.size() && (s_[at_] == u'+' || s_[at_] == u'-'))
                ++at_;
            if (digits() == 0) {
                // For "2E+" the position reported is that of the E.
                at_ = mark;
                unexpected();
            }
        }
        bool ok = false;
        const double v = s_.mid(start, at_ - start).toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("Número no válido en la fórmula: ") + s_.mid(start, at_ - start));
        return checked(v);
    }
};

}  // namespace

double evaluate(const QString& text) {
    return Parser(text).run();
}

}  // namespace formula
