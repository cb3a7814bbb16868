/*
 * Builds a row's note from texts that the constructor prepares once, in the header's script. Each
 * text carries a flag for whether it needs CSV quoting, and joining texts only combines the flags,
 * so the finished note is not searched to decide on quotes. Clear must come before each row's
 * notes, or they would be joined to those of the row before.
 */
#include "RowNotes.h"

#include "SerbianCyrillic.h"

#include <string_view>
#include <utility>

namespace fmc::convert {

RowNotes::RowNotes(const HeaderColumns& header, char separator) : separator_(separator) {
    const bool cyrillic = header.HeaderScript() == HeaderColumns::Script::Cyrillic;
    const auto translated = [this, cyrillic](std::string_view latin) {
        return text(cyrillic ? SerbianCyrillic(latin) : std::string(latin));
    };
    for (std::size_t p = 0; p < problemNotes_.size(); ++p) {
        problemNotes_[p] = translated(ProblemNote(static_cast<RowProblem>(p)));
    }
    belowBandNote_ = translated(BelowBandNote);
    aboveBandNote_ = translated(AboveBandNote);
    // Made again now that the separator is known: with ';' as separator the joint itself forces
    // quotes.
    joint_ = text(joint_.text);
    const auto& probes = header.Probes();
    const bool several = probes.size() > 1;
    for (const auto& probe : probes) {
        // A single probe gets an empty prefix, so indexing by probe still works.
        probePrefix_.push_back(text(several ? probe.name + ": " : std::string()));
        const std::string& prefix = probePrefix_.back().text;
        probeBandNotes_.push_back(
            {text(prefix + belowBandNote_.text), text(prefix + aboveBandNote_.text)});
    }
}

// These notes already hold the probe's name, so no prefix is added. The probe must be a real
// index; WholeRow has no place here.
void RowNotes::addBand(std::size_t probe, BandPosition position) {
    startNote();
    append(probeBandNotes_[probe][position == BandPosition::Below ? 0 : 1]);
}

void RowNotes::startNote() {
    if (!note_.empty()) {
        append(joint_);
    }
}

void RowNotes::append(const Text& text) {
    note_.append(text.text);
    noteQuoted_ = noteQuoted_ || text.quoted;
}

RowNotes::Text RowNotes::text(std::string text) const {
    const bool quoted =
        text.find(separator_) != std::string::npos || text.find('"') != std::string::npos;
    return {std::move(text), quoted};
}

void RowNotes::writeNote(OutputBuffer& out) const {
    // Several notes are joined by "; ", a note may quote a range with decimal commas, and a probe's
    // name is the header's: any of them may hold the separator.
    if (!noteQuoted_) {
        out.Append(note_);
        return;
    }
    out.Append('"');
    std::string_view rest = note_;
    // Each piece is written up to and including its quotation mark, then one more: a "b" c becomes
    // "a ""b"" c".
    for (std::size_t quote = rest.find('"'); quote != std::string_view::npos;
         quote = rest.find('"')) {
        out.Append(rest.substr(0, quote + 1));
        out.Append('"'); // a quotation mark doubled
        rest.remove_prefix(quote + 1);
    }
    out.Append(rest);
    out.Append('"');
}

void RowNotes::add(std::size_t probe, const Text& note) {
    startNote();
    // WholeRow lies past every index, so such a note gets no name.
    if (probe < probePrefix_.size()) {
        append(probePrefix_[probe]);
    }
    append(note);
}

} // namespace fmc::convert
