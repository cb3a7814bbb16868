#include "LogTime.h"

#include "CellReading.h"
#include "CivilDate.h"

#include <optional>

namespace fmc::convert {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A reading position in a trimmed cell.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    std::size_t Position() const { return at_; }
    std::string_view Rest() const { return text_.substr(at_); }
    void MoveTo(std::size_t position) { at_ = position; }

    bool Accept(char c) {
        if (Peek() != c || AtEnd()) {
            return false;
        }
        ++at_;
        return true;
    }

    // Skips blanks; whether there were any.
    bool SkipBlanks() {
        const std::size_t from = at_;
        while (!AtEnd() && isBlank(text_[at_])) {
            ++at_;
        }
        return at_ != from;
    }

    // Reads minCount to maxCount digits (no more follow), giving their count; 0 when there are
    // fewer or more, and then the position is unchanged. maxCount is at most 9, so the value fits.
    int Digits(int minCount, int maxCount, int& value) {
        std::size_t end = at_;
        while (end < text_.size() && isDigit(text_[end])) {
            ++end;
        }
        const auto count = static_cast<int>(end - at_);
        if (count < minCount || count > maxCount) {
            return 0;
        }
        value = 0;
        for (; at_ < end; ++at_) {
            value = value * 10 + (text_[at_] - '0');
        }
        return count;
    }

    // Skips all digits; their count.
    std::size_t SkipDigits() {
        const std::size_t from = at_;
        while (!AtEnd() && isDigit(text_[at_])) {
            ++at_;
        }
        return at_ - from;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A date at the cursor: "YYYY-M-D", "YYYY/M/D", "D.M.YYYY" with an optional final dot and blanks
// after the dots, or "M/D/YYYY". Days since 1970-01-01; nothing when it is no date of the
// calendar. The cursor may have moved either way.
std::optional<std::int64_t> readDate(Cursor& cursor) {
    int first = 0;
    const int firstCount = cursor.Digits(1, 4, first);
    int year = 0;
    int month = 0;
    int day = 0;
    if (firstCount == 4) {
        const char separator = cursor.Peek();
        if ((separator != '-' && separator != '/') || !cursor.Accept(separator) ||
            cursor.Digits(1, 2, month) == 0 || !cursor.Accept(separator) ||
            cursor.Digits(1, 2, day) == 0) {
            return std::nullopt;
        }
        year = first;
    } else if (firstCount >= 1 && firstCount <= 2 && cursor.Accept('.')) {
        day = first;
        cursor.SkipBlanks();
        if (cursor.Digits(1, 2, month) == 0 || !cursor.Accept('.')) {
            return std::nullopt;
        }
        cursor.SkipBlanks();
        if (cursor.Digits(4, 4, year) == 0) {
            return std::nullopt;
        }
        cursor.Accept('.');
    } else if (firstCount >= 1 && firstCount <= 2 && cursor.Accept('/')) {
        month = first;
        if (cursor.Digits(1, 2, day) == 0 || !cursor.Accept('/') ||
            cursor.Digits(4, 4, year) == 0) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    return DaysFromCivil(year, month, day);
}

// Whether the rest of the cell, lower-cased, is one of the spellings of a half of the day.
bool isHalfOfDay(std::string_view rest, std::string_view letter) {
    std::string lowered;
    for (const char c : rest) {
        lowered += lower(c);
    }
    const std::string plain = std::string(letter) + "m";
    const std::string dotted = std::string(letter) + ".m.";
    return lowered == plain || lowered == dotted;
}

// A time of day at the cursor, to the end of the cell: "H:MM", "H:MM:SS" with an optional
// fraction of a second, then a "Z" or an offset from UTC (both ignored), or "AM"/"PM". Seconds
// since midnight; nothing for anything else.
std::optional<std::int64_t> readTimeOfDay(Cursor& cursor) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (cursor.Digits(1, 2, hour) == 0 || !cursor.Accept(':') || cursor.Digits(2, 2, minute) == 0) {
        return std::nullopt;
    }
    if (cursor.Accept(':')) {
        if (cursor.Digits(2, 2, second) == 0) {
            return std::nullopt;
        }
        if (cursor.Accept('.') || cursor.Accept(',')) {
            if (cursor.SkipDigits() == 0) {
                return std::nullopt;
            }
        }
    }
    if (minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::int64_t minutesAndSeconds = minute * 60 + second;
    if (cursor.Accept('Z') || cursor.Accept('z')) {
        // UTC as written: the clock reading stands.
    } else if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        cursor.Accept(cursor.Peek());
        int offsetHours = 0;
        int offsetMinutes = 0;
        if (cursor.Digits(2, 2, offsetHours) == 0) {
            // "+0100": hours and minutes run together.
            int both = 0;
            if (cursor.Digits(4, 4, both) == 0) {
                return std::nullopt;
            }
        } else if (cursor.Accept(':') && cursor.Digits(2, 2, offsetMinutes) == 0) {
            return std::nullopt;
        }
    } else {
        cursor.SkipBlanks();
        if (!cursor.AtEnd()) {
            const bool am = isHalfOfDay(cursor.Rest(), "a");
            const bool pm = isHalfOfDay(cursor.Rest(), "p");
            if (!am && !pm) {
                return std::nullopt;
            }
            if (hour < 1 || hour > 12) {
                return std::nullopt;
            }
            const int hour24 = (hour % 12) + (pm ? 12 : 0);
            return hour24 * 3600 + minutesAndSeconds;
        }
    }
    if (!cursor.AtEnd() || hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + minutesAndSeconds;
}

// Whether the cell begins like a time ("H:" or "HH:") rather than a date.
bool beginsLikeTime(std::string_view cell) {
    return (cell.size() >= 2 && isDigit(cell[0]) && cell[1] == ':') ||
           (cell.size() >= 3 && isDigit(cell[0]) && isDigit(cell[1]) && cell[2] == ':');
}

std::optional<std::int64_t> readDateAlone(std::string_view cell) {
    Cursor cursor(cell);
    const auto days = readDate(cursor);
    if (!days || !cursor.AtEnd()) {
        return std::nullopt;
    }
    return days;
}

std::optional<std::int64_t> readTimeAlone(std::string_view cell) {
    Cursor cursor(cell);
    return readTimeOfDay(cursor);
}

// Appends a number with at least two digits.
void appendTwoDigits(std::string& text, std::int64_t value) {
    if (value < 10) {
        text += '0';
    }
    text += std::to_string(value);
}

// Appends "HH:MM" and ":SS" when the seconds are not zero, for seconds within a day.
void appendClock(std::string& text, std::int64_t secondsOfDay) {
    appendTwoDigits(text, secondsOfDay / 3600);
    text += ':';
    appendTwoDigits(text, secondsOfDay / 60 % 60);
    if (secondsOfDay % 60 != 0) {
        text += ':';
        appendTwoDigits(text, secondsOfDay % 60);
    }
}

// The whole days of a time and the seconds into the last of them, rounded toward the past.
void splitDays(std::int64_t seconds, std::int64_t& days, std::int64_t& secondsOfDay) {
    days = seconds / SecondsPerDay;
    secondsOfDay = seconds % SecondsPerDay;
    if (secondsOfDay < 0) {
        secondsOfDay += SecondsPerDay;
        --days;
    }
}

std::string formatAbsolute(std::int64_t seconds) {
    std::int64_t days = 0;
    std::int64_t secondsOfDay = 0;
    splitDays(seconds, days, secondsOfDay);
    const CivilDate date = CivilFromDays(days);
    std::string text;
    if (date.year >= 0 && date.year < 1000) {
        text += std::string(date.year < 10 ? 3 : date.year < 100 ? 2 : 1, '0');
    }
    text += std::to_string(date.year);
    text += '-';
    appendTwoDigits(text, date.month);
    text += '-';
    appendTwoDigits(text, date.day);
    text += ' ';
    appendClock(text, secondsOfDay);
    return text;
}

std::string formatTimeOfDay(std::int64_t seconds) {
    std::int64_t days = 0;
    std::int64_t secondsOfDay = 0;
    splitDays(seconds, days, secondsOfDay);
    std::string text;
    if (days != 0) {
        text += days > 0 ? "+" : "";
        text += std::to_string(days) + " d ";
    }
    appendClock(text, secondsOfDay);
    return text;
}

std::string formatElapsed(std::int64_t seconds) {
    // The magnitude in unsigned arithmetic, which holds that of the most negative value too.
    const std::uint64_t magnitude = seconds < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(seconds)
                                        : static_cast<std::uint64_t>(seconds);
    const std::uint64_t days = magnitude / SecondsPerDay;
    std::string text = seconds < 0 ? "-" : "";
    if (days != 0) {
        text += std::to_string(days) + " d ";
    }
    appendClock(text, static_cast<std::int64_t>(magnitude % SecondsPerDay));
    return text;
}

} // namespace

CellTime ReadTimeCell(std::string_view cell) {
    cell = TrimBlanks(cell);
    if (beginsLikeTime(cell)) {
        const auto time = readTimeAlone(cell);
        return time ? CellTime{TimeKind::TimeOfDay, *time} : CellTime{};
    }
    Cursor cursor(cell);
    const auto days = readDate(cursor);
    if (!days) {
        return {};
    }
    if (cursor.AtEnd()) {
        return {TimeKind::Absolute, *days * SecondsPerDay};
    }
    // Between the date and the time: a "T", or blanks after an optional comma.
    if (!cursor.Accept('T')) {
        const bool comma = cursor.Accept(',');
        if (!cursor.SkipBlanks() && !comma) {
            return {};
        }
        cursor.SkipBlanks();
    }
    const auto time = readTimeOfDay(cursor);
    if (!time) {
        return {};
    }
    return {TimeKind::Absolute, *days * SecondsPerDay + *time};
}

CellTime ReadDateAndTime(std::string_view dateCell, std::string_view timeCell) {
    dateCell = TrimBlanks(dateCell);
    const auto time = readTimeAlone(TrimBlanks(timeCell));
    if (!time) {
        return {};
    }
    if (dateCell.empty()) {
        return {TimeKind::TimeOfDay, *time};
    }
    const auto days = readDateAlone(dateCell);
    if (!days) {
        return {};
    }
    return {TimeKind::Absolute, *days * SecondsPerDay + *time};
}

CellTime ReadElapsed(std::string_view cell, std::int64_t unitSeconds) {
    cell = TrimBlanks(cell);
    if (unitSeconds < 1 || unitSeconds > MaxElapsedSeconds) {
        return {};
    }
    // The whole part: digits, stopping once past the largest time so nothing overflows.
    Cursor cursor(cell);
    std::int64_t whole = 0;
    std::size_t wholeDigits = 0;
    while (!cursor.AtEnd() && isDigit(cursor.Peek())) {
        whole = whole * 10 + (cursor.Peek() - '0');
        cursor.Accept(cursor.Peek());
        ++wholeDigits;
        if (whole > MaxElapsedSeconds) {
            return {};
        }
    }
    if (wholeDigits == 0) {
        return {};
    }
    // "N d H:MM[:SS]": whole days, then the hours into the last of them.
    const std::size_t afterNumber = cursor.Position();
    cursor.SkipBlanks();
    if (cursor.Accept('d')) {
        int hours = 0;
        if (!cursor.SkipBlanks() || cursor.Digits(1, 2, hours) == 0 || hours > 23 ||
            cursor.Peek() != ':' || whole > MaxElapsedSeconds / SecondsPerDay) {
            return {};
        }
        whole = whole * 24 + hours;
    } else {
        cursor.MoveTo(afterNumber);
    }
    if (cursor.Accept(':')) {
        // "H:MM" or "H:MM:SS": hours of any count.
        int minutes = 0;
        int seconds = 0;
        if (cursor.Digits(2, 2, minutes) == 0 || minutes > 59) {
            return {};
        }
        if (cursor.Accept(':') && (cursor.Digits(2, 2, seconds) == 0 || seconds > 59)) {
            return {};
        }
        if (!cursor.AtEnd() || whole > MaxElapsedSeconds / 3600) {
            return {};
        }
        const std::int64_t total = whole * 3600 + minutes * 60 + seconds;
        return total > MaxElapsedSeconds ? CellTime{} : CellTime{TimeKind::Elapsed, total};
    }
    // A plain number of units, rounded to whole seconds with halves up. Decimals after the
    // ninth are left out: they move the rounding by less than a second's billionth per unit.
    std::int64_t fraction = 0;
    std::int64_t fractionScale = 1;
    if (cursor.Accept('.') || cursor.Accept(',')) {
        const std::size_t from = cursor.Position();
        for (; !cursor.AtEnd() && isDigit(cursor.Peek()); cursor.Accept(cursor.Peek())) {
            if (fractionScale < 1'000'000'000) {
                fraction = fraction * 10 + (cursor.Peek() - '0');
                fractionScale *= 10;
            }
        }
        if (cursor.Position() == from) {
            return {};
        }
    }
    if (!cursor.AtEnd() || whole > MaxElapsedSeconds / unitSeconds) {
        return {};
    }
    // fraction * unitSeconds stays below 10^9 * 10^12 only for small units; the fraction's
    // share is computed from its quotient and remainder so that it never overflows.
    const std::int64_t fractionSeconds =
        fraction * (unitSeconds / fractionScale) +
        (fraction * (unitSeconds % fractionScale) * 2 + fractionScale) / (2 * fractionScale);
    const std::int64_t total = whole * unitSeconds + fractionSeconds;
    return total > MaxElapsedSeconds ? CellTime{} : CellTime{TimeKind::Elapsed, total};
}

std::string FormatTime(std::int64_t seconds, TimeKind kind) {
    switch (kind) {
    case TimeKind::Absolute:
        return formatAbsolute(seconds);
    case TimeKind::TimeOfDay:
        return formatTimeOfDay(seconds);
    case TimeKind::Elapsed:
        return formatElapsed(seconds);
    case TimeKind::None:
        break;
    }
    return {};
}

} // namespace fmc::convert
