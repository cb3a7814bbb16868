#include "RowNotes.h"

#include "SerbianCyrillic.h"

namespace fmc::convert {

namespace {

// Between the notes of one row.
constexpr std::string_view NoteJoint = "; ";

} // namespace

RowNotes::RowNotes(const HeaderColumns& header, char separator) : separator_(separator) {
    const bool cyrillic = header.HeaderScript() == HeaderColumns::Script::Cyrillic;
    const auto translated = [cyrillic](std::string_view latin) {
        return cyrillic ? SerbianCyrillic(latin) : std::string(latin);
    };
    for (std::size_t p = 0; p < problemNotes_.size(); ++p) {
        problemNotes_[p] = translated(ProblemNote(static_cast<RowProblem>(p)));
    }
    belowBandNote_ = translated(BelowBandNote);
    aboveBandNote_ = translated(AboveBandNote);
    const auto& probes = header.Probes();
    const bool several = probes.size() > 1;
    for (const auto& probe : probes) {
        probePrefix_.push_back(several ? probe.name + ": " : std::string());
    }
}

void RowNotes::writeNote(std::string& out) const {
    // Several notes are joined by "; ", a note may quote a range with decimal commas, and a probe's
    // name is the header's: any of them may hold the separator.
    if (note_.find(separator_) == std::string::npos && note_.find('"') == std::string::npos) {
        out.append(note_);
        return;
    }
    out += '"';
    for (const char c : note_) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

void RowNotes::add(std::size_t probe, std::string_view note) {
    if (!note_.empty()) {
        note_.append(NoteJoint);
    }
    if (probe < probePrefix_.size()) {
        note_.append(probePrefix_[probe]);
    }
    note_.append(note);
}

} // namespace fmc::convert
