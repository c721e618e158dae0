/*
 * Turns numbers and dates into Spanish-style text and reads such numbers back. Formatting passes
 * through Decimal, which holds a double as 15 decimal digits, so rounding works on what a user
 * would see written instead of on binary fractions. formatNumber maps the named formats to
 * patterns; a pattern is split into sections, parsed into tokens by Pattern::parse, cached for the
 * thread and filled by Pattern::format. parseNumber adapts typed input and hands it to parseShown,
 * which checks it strictly before converting. The cents functions take a quick arithmetic path and
 * fall back on Decimal near half a cent or for large values.
 */
#include "platform/format.h"
#include "platform/cents.h"
#include "platform/inputs.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace fmt {

namespace {

// Patterns are written with '.' as the decimal point and ',' as the grouping mark; the output uses
// the opposite signs, so "#,##0.00" shows 1234.5 as 1.234,50.
const QChar kThousands = u'.';
const QChar kDecimal = u',';

// A finite double as decimal digits: value = 0.<digits> x 10^point, with 15
// significant digits, so that 1.005 reads as 1.005 and halves round the way
// the user sees them written.
struct Decimal {
    bool negative = false;
    QByteArray digits;  // no leading zeros; empty for zero
    int point = 0;      // digits before the decimal point

    // Prints one digit before the point and 14 after it, joins them, and takes the place of the
    // point from the exponent. 1234.5 prints as 1.23450000000000e+03, which gives the digits 12345
    // after trimming and point 4. Zero, infinities and NaN all come back as zero, so callers that
    // must tell them apart test first.
    static Decimal of(double v) {
        Decimal d;
        if (v == 0 || !std::isfinite(v))
            return d;
        d.negative = v < 0;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
        const QByteArray s(buf);
        const int e = s.indexOf('e');
        d.digits = s.left(1) + s.mid(2, e - 2);
        d.point = s.mid(e + 1).toInt() + 1;
        d.trim();
        return d;
    }
    bool isZero() const { return digits.isEmpty(); }
    // Keeps the digits in one normal form: trailing zeros go without touching point, leading ones
    // lower it by one each. isZero() relies on this, as it only looks for empty digits.
    void trim() {
        while (!digits.isEmpty() && digits.endsWith('0'))
            digits.chop(1);
        int lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.remove(0, lead);
        point -= lead;
        if (digits.isEmpty())
            point = 0;
    }
    // Keeps `keep` digits from the first one, rounding half away from zero.
    void roundDigits(int keep) {
        if (keep >= digits.size())
            return;
        if (keep < 0) {
            digits.clear();
            return;
        }
        // keep may be 0 here: 0.005 at two decimals has point -2, its 5 rounds up, and the empty
        // prefix becomes 1 with point -1, which is 0.01.
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            // The carry runs left through the nines. When it leaves the front, a 1 is put before
            // them and point grows: 9.995 at two decimals goes from 999 to 1000 with point 2,
            // which is 10.00.
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i < 0) {
                digits.prepend('1');
                ++point;
            } else {
                digits[i] = char(digits[i] + 1);
            }
        }
        trim();
    }
    void roundDecimals(int decimals) { roundDigits(point + decimals); }
    // The whole part's digits ("" for zero) and `decimals` fraction digits.
    QString wholeDigits() const {
        if (point <= 0)
            return QString();
        QByteArray w = digits.left(point);
        w.append(QByteArray(qMax(0, point - int(digits.size())), '0'));
        return QString::fromLatin1(w);
    }
    QString fractionDigits(int decimals) const {
        QByteArray f;
        for (int i = 0; i < decimals; ++i) {
            // at is negative for the zeros right after the point and past the end for trimmed
            // ones; 0.05 has point -1, so two decimals give 05.
            const int at = point + i;
            f.append(at >= 0 && at < digits.size() ? digits[at] : '0');
        }
        return QString::fromLatin1(f);
    }
};

QString exponentText(int exp, bool plusSign, int minDigits) {
    QString t = QString::number(std::abs(exp)).rightJustified(minDigits, u'0');
    if (exp < 0)
        return u'-' + t;
    return plusSign ? u'+' + t : t;
}

// The classic "General Number": up to 15 significant digits, no thousands
// separator, scientific form outside 1e-5 .. 1e15.
QString generalNumber(double v) {
    Decimal d = Decimal::of(v);
    if (d.isZero())
        return QStringLiteral("0");
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    const int exp = d.point - 1;
    // exp is the exponent in scientific form. 0.00001 has exponent -5 and stays 0,00001, while
    // 1e15 becomes 1E+15.
    if (exp < -5 || exp >= 15) {
        QString m = QString::fromLatin1(d.digits.left(1));
        if (d.digits.size() > 1)
            m += kDecimal + QString::fromLatin1(d.digits.mid(1));
        return sign + m + u'E' + exponentText(exp, true, 2);
    }
    QString whole = d.wholeDigits();
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const int decimals = qMax(0, int(d.digits.size()) - d.point);
    return decimals ? sign + whole + kDecimal + d.fractionDigits(decimals) : sign + whole;
}

// One section of a digit pattern.
struct Pattern {
    enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal };
    struct Token {
        Kind kind;
        QString text;  // literal text; for Exponent the sign shown ("+" or "-")
        int minDigits = 0;
    };
    std::vector<Token> tokens;

    // Reads one section from left to right into tokens. A second point, and digit signs or commas
    // after an exponent, fall through to the last branch and become literals, so format() meets at
    // most one Point and one Exponent.
    static Pattern parse(const QString& s) {
        Pattern p;
        bool seenPoint = false, seenExp = false;
        for (int i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            auto literal = [&](const QString& t) {
                if (!p.tokens.empty() && p.tokens.back().kind == Literal)
                    p.tokens.back().text += t;
                else
                    p.tokens.push_back({Literal, t});
            };
            if (c == u'0' && !seenExp) {
                p.tokens.push_back({Zero, {}});
            } else if (c == u'#' && !seenExp) {
                p.tokens.push_back({Hash, {}});
            } else if (c == u'.' && !seenPoint && !seenExp) {
                seenPoint = true;
                p.tokens.push_back({Point, {}});
            } else if (c == u',' && !seenExp) {
                p.tokens.push_back({Comma, {}});
            } else if (c == u'%') {
                p.tokens.push_back({Percent, {}});
            } else if ((c == u'E' || c == u'e') && !seenExp && i + 2 < s.size() &&
                       (s[i + 1] == u'+' || s[i + 1] == u'-') && (s[i + 2] == u'0' || s[i + 2] == u'#')) {
                seenExp = true;
                Token t{Exponent, QString(s[i + 1])};
                i += 2;
                while (i < s.size() && (s[i] == u'0' || s[i] == u'#'))
                    t.minDigits += s[i++] == u'0';
                --i;
                t.minDigits = qMax(1, t.minDigits);
                p.tokens.push_back(t);
            } else if (c == u'\\' && i + 1 < s.size()) {
                literal(QString(s[++i]));
            } else if (c == u'"') {
                const int end = s.indexOf(u'"', i + 1);
                literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
                i = end < 0 ? s.size() : end;
            } else {
                literal(QString(c));
            }
        }
        return p;
    }

    bool isDigit(size_t i) const { return tokens[i].kind == Zero || tokens[i].kind == Hash; }

    // Expects the magnitude in value; withSign asks for a minus in front. It measures the
    // placeholders first, then shifts and rounds the digits, and last writes the whole part from
    // right to left and the rest from left to right.
    QString format(double value, bool withSign) const {
        // Where the integer part ends and what it asks for.
        size_t intEnd = tokens.size(), fracEnd = tokens.size();
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind == Point && intEnd == tokens.size())
                intEnd = i;
            if (tokens[i].kind == Exponent) {
                if (intEnd == tokens.size())
                    intEnd = i;
                fracEnd = i;
                break;
            }
        }
        int firstDigit = -1, lastDigit = -1;
        for (size_t i = 0; i < intEnd; ++i)
            if (isDigit(i)) {
                if (firstDigit < 0)
                    firstDigit = int(i);
                lastDigit = int(i);
            }
        bool grouping = false;
        int scale = 0, minWhole = 0, zerosWhole = 0;
        for (size_t i = 0; i < intEnd; ++i) {
            // A comma between digit placeholders asks for grouping; each one after the last of
            // them divides by a thousand. "#,##0," shows 1234567 as 1.235: point moves from 7 to 4
            // and the digits round there.
            if (tokens[i].kind == Comma && firstDigit >= 0 && int(i) > firstDigit) {
                if (int(i) < lastDigit)
                    grouping = true;
                else
                    ++scale;
            }
        }
        // Once a 0 has been met, a later # in the whole part counts as a forced digit too: "0#"
        // shows 5 as 05.
        bool leftmostZeroSeen = false;
        for (size_t i = 0; i < intEnd; ++i) {
            if (tokens[i].kind == Zero) {
                leftmostZeroSeen = true;
                ++zerosWhole;
            }
            if (leftmostZeroSeen && isDigit(i))
                ++minWhole;
        }
        int decimals = 0, optional = 0;
        bool hasPoint = intEnd < tokens.size() && tokens[intEnd].kind == Point;
        for (size_t i = intEnd; i < fracEnd; ++i) {
            if (tokens[i].kind == Zero) {
                ++decimals;
                // A 0 after a # makes the earlier decimals compulsory, so just the # signs after
                // the last 0 are optional: "0.0#" has two decimals, one of them optional.
                optional = 0;
            } else if (tokens[i].kind == Hash) {
                ++decimals;
                ++optional;
            }
        }
        const bool percent = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Percent; });
        const bool hasExp = fracEnd < tokens.size();

        Decimal d = Decimal::of(value);
        d.negative = false;
        // Percent and scaling move the point before rounding, so the decimals apply to the number
        // as shown: 0.125 in "0.00%" gives 12,50%.
        if (!d.isZero())
            d.point += (percent ? 2 : 0) - 3 * scale;
        int exp = 0;
        if (hasExp) {
            const int mantissa = qMax(1, zerosWhole);
            if (!d.isZero()) {
                d.roundDigits(mantissa + decimals);
                // Taken after rounding, because a carry can raise point. In "0.00E+00", 99999
                // keeps three digits, turns into 1 with point 6, and shows 1,00E+05.
                exp = d.point - mantissa;
                d.point = mantissa;
            }
        } else {
            d.roundDecimals(decimals);
        }
        QString whole = d.wholeDigits();
        QString frac = d.fractionDigits(decimals);
        int keepFrac = decimals;
        while (optional > 0 && keepFrac > 0 && frac[keepFrac - 1] == u'0') {
            --keepFrac;
            --optional;
        }
        // Optional decimals that all drop take the separator with them: a
        // whole amount in "#,##0.##" reads "100", not "100,".
        if (decimals > 0 && keepFrac == 0)
            hasPoint = false;
        if (whole.size() < minWhole)
            whole = QString(minWhole - whole.size(), u'0') + whole;

        // Digits fill the integer placeholders from the right; the leftmost takes the rest.
        QString intText;
        int pos = whole.size();
        int emitted = 0;
        auto emitDigit = [&](QChar c) {
            if (grouping && emitted > 0 && emitted % 3 == 0)
                intText.prepend(kThousands);
            intText.prepend(c);
            ++emitted;
        };
        // Walking the tokens backwards keeps literals in their place among the digits: "00/00"
        // shows 1234 as 12/34.
        for (int i = int(intEnd) - 1; i >= 0; --i) {
            const Token& t = tokens[size_t(i)];
            if (isDigit(size_t(i))) {
                if (i == firstDigit) {
                    while (pos > 0)
                        emitDigit(whole[--pos]);
                } else if (pos > 0) {
                    emitDigit(whole[--pos]);
                }
            } else if (t.kind == Literal) {
                intText.prepend(t.text);
            } else if (t.kind == Percent) {
                intText.prepend(u'%');
            }
        }
        if (firstDigit < 0)  // no integer placeholder: the digits stand before the point
            intText += whole;

        QString out = intText;
        int f = 0;
        for (size_t i = intEnd; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            switch (t.kind) {
            case Point:
                if (hasPoint)
                    out += kDecimal;
                break;
            case Zero:
            case Hash:
                if (i < fracEnd) {
                    if (f < keepFrac)
                        out += frac[f];
                    ++f;
                }
                break;
            case Exponent:
                out += u'E' + exponentText(exp, t.text == u"+", t.minDigits);
                break;
            case Percent:
                out += u'%';
                break;
            case Literal:
                out += t.text;
                break;
            case Comma:
                break;
            }
        }
        // A value that rounds to nothing carries no sign.
        if (withSign && !d.isZero())
            out.prepend(u'-');
        return out;
    }
};

// Splits on semicolons outside quotes. Quotes and backslashes stay in the sections, because
// Pattern::parse interprets them later. The list has at least one section, an empty one for an
// empty format.
QStringList splitSections(const QString& format) {
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && i + 1 < format.size()) {
            cur += c;
            cur += format[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

// A format's sections parsed once: a long listing formats the same few
// formats a million times.
struct Parsed {
    Pattern positive;
    std::optional<Pattern> negative, zero;
};

// The reference points into the cache and may dangle after the next call, which can insert or
// clear, so it must be used before another format is looked up. An empty second or third section
// is left unset, and formatPattern then uses the first one.
const Parsed& parsedFor(const QString& format) {
    thread_local QHash<QString, Parsed> cache;
    if (auto it = cache.constFind(format); it != cache.cend()) return *it;
    if (cache.size() > 256) cache.clear();
    const QStringList sections = splitSections(format);
    Parsed p{Pattern::parse(sections.value(0)), std::nullopt, std::nullopt};
    if (sections.size() >= 2 && !sections[1].isEmpty()) p.negative = Pattern::parse(sections[1]);
    if (sections.size() >= 3 && !sections[2].isEmpty()) p.zero = Pattern::parse(sections[2]);
    return *cache.insert(format, std::move(p));
}

// Picks the section by the value before rounding. A negative section receives the magnitude and no
// minus, since it brings its own marks: "0;(0)" shows -5 as (5).
QString formatPattern(double value, const QString& format) {
    const Parsed& p = parsedFor(format);
    if (value < 0 && p.negative) return p.negative->format(-value, false);
    if (value == 0 && p.zero) return p.zero->format(0, false);
    return p.positive.format(std::fabs(value), value < 0);
}

// Monday comes first because QDate::dayOfWeek() counts from 1 for Monday; the lookups subtract 1.
const char* const kDays[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const char* const kDaysShort[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
const char* const kMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                               "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kMonthsShort[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

}  // namespace

QString formatNumber(double value, const QString& format) {
    if (!std::isfinite(value))
        return QString();
    const QString named = format.trimmed().toLower();
    if (named.isEmpty() || named == u"general number")
        return generalNumber(value);
    if (named == u"standard")
        return formatPattern(value, QStringLiteral("#,##0.00"));
    if (named == u"fixed")
        return formatPattern(value, QStringLiteral("0.00"));
    if (named == u"percent")
        return formatPattern(value, QStringLiteral("0.00%"));
    if (named == u"scientific")
        return formatPattern(value, QStringLiteral("0.00E+00"));
    if (named == u"currency")
        return formatPattern(value, QStringLiteral("#,##0.00 €"));
    // The format goes on as it was given, not as the lowercased copy, so literal text keeps its
    // case and spaces.
    return formatPattern(value, format);
}

QString formatDate(const QDate& date, const QString& format) {
    if (!date.isValid())
        return QString();
    const QString named = format.trimmed().toLower();
    if (named.isEmpty() || named == u"short date" || named == u"general date")
        return formatDate(date, QStringLiteral("dd/mm/yyyy"));
    // The word de is quoted since a bare d would be read as the day. 5 March 2024 gives "martes, 5
    // de marzo de 2024".
    if (named == u"long date")
        return formatDate(date, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
    if (named == u"medium date")
        return formatDate(date, QStringLiteral("dd-mmm-yy"));

    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        if (c == u'd') {
            switch (qMin(run, 4)) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += QString::number(date.day()).rightJustified(2, u'0'); break;
            case 3: out += QString::fromUtf8(kDaysShort[date.dayOfWeek() - 1]); break;
            default: out += QString::fromUtf8(kDays[date.dayOfWeek() - 1]); break;
            }
            i += run;
        } else if (c == u'm') {
            switch (qMin(run, 4)) {
            case 1: out += QString::number(date.month()); break;
            case 2: out += QString::number(date.month()).rightJustified(2, u'0'); break;
            case 3: out += QString::fromUtf8(kMonthsShort[date.month() - 1]); break;
            default: out += QString::fromUtf8(kMonths[date.month() - 1]); break;
            }
            i += run;
        } else if (c == u'y') {
            // A single y is the day of the year, not a short year; two give the year's last two
            // digits, and three or more the full year.
            if (run >= 3)
                out += QString::number(date.year()).rightJustified(4, u'0');
            else if (run == 2)
                out += QString::number(date.year() % 100).rightJustified(2, u'0');
            else
                out += QString::number(date.dayOfYear());
            i += run;
        } else if (c == u'\\' && i + 1 < format.size()) {
            out += format[i + 1];
            i += 2;
        } else if (c == u'"') {
            const int end = format.indexOf(u'"', i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
        } else {
            out += format[i];
            ++i;
        }
    }
    return out;
}

// Tells grouping points from a decimal one. From the first point on, each fourth character must be
// a point and the others digits: 1.234.567 passes, 12.34 fails on its length, and 0.123 is refused
// for its leading 0, so that parseShown reads it as a decimal.
bool thousandsGrouped(QStringView whole) {
    const qsizetype first = whole.indexOf(u'.');
    if (first <= 0 || (first == 1 && whole.front() == u'0'))
        return false;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole[i];
        const bool dotPlace = i >= first && (i - first) % 4 == 0;
        if (dotPlace ? c != u'.' : (c < u'0' || c > u'9'))
            return false;
    }
    return (whole.size() - first) % 4 == 0;
}

double parseShown(const QString& text, bool* ok) {
    auto fail = [&]() {
        if (ok)
            *ok = false;
        return 0.0;
    };
    QString s = text.trimmed();
    if (s.isEmpty())
        return fail();
    QString sign;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        if (s[0] == u'-')
            sign = QStringLiteral("-");
        s = s.mid(1).trimmed();
    }
    QString exponent;
    // A plain search: a pattern built here would be compiled at every call.
    int e = -1;
    for (int i = 0; i < int(s.size()); ++i)
        if (s[i] == u'e' || s[i] == u'E') {
            e = i;
            break;
        }
    if (e >= 0) {
        exponent = s.mid(e + 1);
        s = s.left(e);
        static const QRegularExpression expRe(QStringLiteral("^[+-]?[0-9]+$"));
        if (!expRe.match(exponent).hasMatch())
            return fail();
    }
    static const QRegularExpression digitsRe(QStringLiteral("^[0-9]*$"));
    auto ungroup = [&](const QString& whole, QString* out) {
        if (!whole.contains(u'.')) {
            *out = whole;
            return digitsRe.match(whole).hasMatch();
        }
        if (!thousandsGrouped(whole))
            return false;
        *out = QString(whole).remove(u'.');
        return true;
    };
    QString whole, frac;
    const int comma = s.indexOf(u',');
    if (comma >= 0) {
        // A second comma, or a point after the comma, lands in frac and is refused by digitsRe.
        frac = s.mid(comma + 1);
        if (!ungroup(s.left(comma), &whole) || !digitsRe.match(frac).hasMatch())
            return fail();
    } else if (!ungroup(s, &whole)) {
        if (s.count(u'.') != 1)
            return fail();
        whole = s.section(u'.', 0, 0);
        frac = s.section(u'.', 1);
        if (!digitsRe.match(whole).hasMatch() || !digitsRe.match(frac).hasMatch())
            return fail();
    }
    // The digit pattern accepts empty parts so that ",5" and "5," can be read; a lone separator or
    // sign is refused here.
    if (whole.isEmpty() && frac.isEmpty())
        return fail();
    QString c = sign + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!frac.isEmpty())
        c += u'.' + frac;
    if (!exponent.isEmpty())
        c += u'e' + exponent;
    bool good = false;
    const double v = c.toDouble(&good);
    if (!good || !std::isfinite(v))
        return fail();
    if (ok)
        *ok = true;
    return v;
}

// Lets a single point stand for the decimal sign when PuntoDecimal() is on: 1.234 is then 1.234,
// where parseShown alone would read 1234. Texts such as 1.234,5 and 1.234.567 still go to
// parseShown as they are.
double parseNumber(const QString& text, bool* ok) {
    if (!inputs::PuntoDecimal()) return parseShown(text, ok);
    QString s = text.trimmed();
    const bool comma = s.contains(u',');
    const qsizetype dots = s.count(u'.');
    // Both separators, or several points, are no typed number: only the
    // house form reads them.
    if ((comma && dots > 0) || dots > 1) return parseShown(s, ok);
    // One decimal point, whichever was typed: as the house form reads "1,5".
    s.replace(u'.', u',');
    return parseShown(s, ok);
}

double roundCents(double value) {
    if (!std::isfinite(value))
        return value;
    // Away from a half cent the nearest whole number of cents is the answer
    // (see cents() below), and n / 100 is the double nearest to it, as the
    // reading of its digits would give.
    if (std::fabs(value) < 1e9) {
        const double x = value * 100.0;
        // 2.675 gives about 267.5 here, too close to a half for the product to be relied on, so it
        // goes on to the decimal digits, which round it to 2.68.
        if (std::fabs(x - std::floor(x) - 0.5) > 1e-3) {
            const qint64 n = qint64(std::llround(x));
            return n == 0 ? 0.0 : double(n) / 100.0;
        }
    }
    Decimal d = Decimal::of(value);
    d.roundDecimals(2);
    // Returned before the sign is applied, so a small negative such as -0.00499999 gives 0.0 and
    // not -0.0.
    if (d.isZero())
        return 0.0;
    QString t = d.wholeDigits();
    t = (t.isEmpty() ? QStringLiteral("0") : t) + u'.' + d.fractionDigits(2);
    const double r = t.toDouble();
    return d.negative ? -r : r;
}

bool sameCents(double a, double b) {
    // Both rounded through their decimal digits: the same cents give the same
    // double, at any size (a count of cents in an integer would saturate).
    return roundCents(a) == roundCents(b);
}

bool amountInRange(double value) {
    // Anything below the half cent above the largest amount rounds to it.
    return std::isfinite(value) && std::fabs(value) < kMaxAmount + 0.005;
}

QString amountOutOfRange(const QString& typed) {
    // Both values go in through one arg() call, so a % sequence in the typed text is not taken for
    // a placeholder.
    return QStringLiteral("El importe %1 supera el máximo de %2.")
        .arg(typed.trimmed(), formatNumber(kMaxAmount, QStringLiteral("Standard")));
}

// That rounding moves v * 100 by less than 0.001 while |v| < 1e9, so away
// from a half the nearest whole number is the answer and the decimal
// reading is needed only near one.
qint64 cents(double v) {
    if (std::fabs(v) < 1e9) {
        const double x = v * 100.0;
        if (std::fabs(x - std::floor(x) - 0.5) > 1e-3) return qint64(std::llround(x));
    }
    // Near a half, or from 1e9 on, the value is first rounded to whole cents as a double; llround
    // then just removes the error of multiplying by 100. Callers must pass a finite value whose
    // cents fit in qint64.
    return qint64(std::llround(roundCents(v) * 100.0));
}

// Writes backwards from end, which is one past the last character, and returns the first one; no
// terminating null is written. 123456 gives 1.234,56. The caller's buffer must have room before
// end: 26 characters hold the longest signed value, with 17 whole digits, five points, the comma,
// two decimals and the minus.
char* writeStandardCents(qint64 cents, char* end) {
    char* p = end;
    const bool neg = cents < 0;
    quint64 u = neg ? quint64(-cents) : quint64(cents);
    *--p = char('0' + u % 10);
    u /= 10;
    *--p = char('0' + u % 10);
    u /= 10;
    *--p = ',';
    int digits = 0;
    // Runs at least once, so amounts under one unit keep their 0: 5 gives 0,05.
    do {
        if (digits && digits % 3 == 0) *--p = '.';
        *--p = char('0' + u % 10);
        u /= 10;
        ++digits;
    } while (u);
    if (neg) *--p = '-';
    return p;
}

QString standardCents(qint64 cents) {
    char buf[40];
    const char* p = writeStandardCents(cents, buf + sizeof buf);
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

}  // namespace fmt
