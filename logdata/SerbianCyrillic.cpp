/*
 * Transliterates by walking the text from left to right and replacing the first table entry that
 * the rest of it starts with. The order of the table decides between a digraph and its first
 * letter, so konj becomes three letters, not four.
 */
#include "SerbianCyrillic.h"

#include <array>
#include <cstddef>

namespace fmc::convert {

namespace {

struct Letter {
    std::string_view latin; // UTF-8
    std::string_view cyrillic;
};

// The digraphs come before the letters they begin with.
constexpr std::array<Letter, 63> Letters = {{
    {"lj", "љ"}, {"Lj", "Љ"}, {"LJ", "Љ"}, {"nj", "њ"}, {"Nj", "Њ"}, {"NJ", "Њ"}, {"dž", "џ"},
    {"Dž", "Џ"}, {"DŽ", "Џ"}, {"a", "а"},  {"A", "А"},  {"b", "б"},  {"B", "Б"},  {"c", "ц"},
    {"C", "Ц"},  {"č", "ч"},  {"Č", "Ч"},  {"ć", "ћ"},  {"Ć", "Ћ"},  {"d", "д"},  {"D", "Д"},
    {"đ", "ђ"},  {"Đ", "Ђ"},  {"e", "е"},  {"E", "Е"},  {"f", "ф"},  {"F", "Ф"},  {"g", "г"},
    {"G", "Г"},  {"h", "х"},  {"H", "Х"},  {"i", "и"},  {"I", "И"},  {"j", "ј"},  {"J", "Ј"},
    {"k", "к"},  {"K", "К"},  {"l", "л"},  {"L", "Л"},  {"m", "м"},  {"M", "М"},  {"n", "н"},
    {"N", "Н"},  {"o", "о"},  {"O", "О"},  {"p", "п"},  {"P", "П"},  {"r", "р"},  {"R", "Р"},
    {"s", "с"},  {"S", "С"},  {"š", "ш"},  {"Š", "Ш"},  {"t", "т"},  {"T", "Т"},  {"u", "у"},
    {"U", "У"},  {"v", "в"},  {"V", "В"},  {"z", "з"},  {"Z", "З"},  {"ž", "ж"},  {"Ž", "Ж"},
}};

} // namespace

std::string SerbianCyrillic(std::string_view latin) {
    std::string text;
    // Twice the length is enough: a one-byte letter becomes two bytes, and the longer entries do
    // not grow.
    text.reserve(latin.size() * 2);
    std::size_t at = 0;
    while (at < latin.size()) {
        const std::string_view rest = latin.substr(at);
        const Letter* found = nullptr;
        for (const auto& letter : Letters) {
            if (rest.starts_with(letter.latin)) {
                found = &letter;
                break;
            }
        }
        if (found != nullptr) {
            text += found->cyrillic;
            at += found->latin.size();
        } else {
            // Copies a single byte. A sign such as ° still arrives whole, because no table entry
            // starts with a UTF-8 continuation byte, so its second byte cannot match either.
            text += latin[at];
            ++at;
        }
    }
    return text;
}

} // namespace fmc::convert
