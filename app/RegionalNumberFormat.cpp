#include "RegionalNumberFormat.h"

#include "NumberText.h"

#include <QtGlobal>

#include <optional>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QLocale>
#endif

namespace {

#ifdef Q_OS_WIN
// The symbol from the user's default locale, read as at most three characters; no value when
// the query fails (also when the symbol is longer).
std::optional<std::u16string> readSymbol(LCTYPE item) {
    wchar_t buffer[4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 4) == 0) {
        return std::nullopt;
    }
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

std::optional<std::u16string> decimalSymbol() {
    return readSymbol(LOCALE_SDECIMAL);
}
std::optional<std::u16string> digitGroupSymbol() {
    return readSymbol(LOCALE_STHOUSAND);
}
#else
// Qt's system locale takes the number symbols from the numeric category of the environment
// (LC_ALL, then LC_NUMERIC, then LANG). A locale rebuilt from QLocale::system().name() would
// follow the language settings instead, so the symbols are read from the system locale itself.
std::optional<std::u16string> toSymbol(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

std::optional<std::u16string> decimalSymbol() {
    return toSymbol(QLocale::system().decimalPoint());
}
std::optional<std::u16string> digitGroupSymbol() {
    return toSymbol(QLocale::system().groupSeparator());
}
#endif

std::optional<std::u16string_view> view(const std::optional<std::u16string>& symbol) {
    return symbol ? std::optional<std::u16string_view>(*symbol) : std::nullopt;
}

} // namespace

void LoadRegionalNumberFormat() {
    const fmc::NumberFormat defaults;
    fmc::SetNumberFormat({
        fmc::DeriveSeparator(view(decimalSymbol()), defaults.decimalSeparator),
        fmc::DeriveSeparator(view(digitGroupSymbol()), defaults.digitGroupSeparator),
    });
}
