#pragma once
// The note of a converted row: why a value could not be given, or that a probe's moisture lies
// below or above the band where resistance measurement is reliable. With several probes each
// probe's note begins with its name ("Otpor 1: ispod opsega"); several notes are joined by "; ".
// Written in the script of the header, as one CSV field.

#include "HeaderColumns.h"
#include "OutputBuffer.h"
#include "ReliableBand.h"
#include "RowProblem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

class RowNotes {
public:
    // The probe of a note about the whole row.
    static constexpr std::size_t WholeRow = SIZE_MAX;

    RowNotes() = default;
    // The notes of the header's probes, in its script, for fields separated by `separator`.
    RowNotes(const HeaderColumns& header, char separator);

    // The start of a row: no note yet.
    void Clear() {
        note_.clear();
        noteQuoted_ = false;
    }
    void AddProblem(std::size_t probe, RowProblem problem) {
        add(probe, problemNotes_[static_cast<std::size_t>(problem)]);
    }
    // Nothing for a moisture inside the band, as most are: that stays inline.
    void AddBand(std::size_t probe, BandPosition position) {
        if (position != BandPosition::Inside) {
            addBand(probe, position);
        }
    }
    // The row's note as a field: quoted as CSV quotes a field where it holds the separator or a
    // quotation mark, so that it stays one field. Most rows have none.
    void WriteTo(OutputBuffer& out) const {
        if (!note_.empty()) {
            writeNote(out);
        }
    }

private:
    // A text of a note, and whether it holds the separator or a quotation mark: told once, when
    // the texts are made, rather than looked for in every row's note.
    struct Text {
        std::string text;
        bool quoted = false;
    };
    Text text(std::string text) const;
    void add(std::size_t probe, const Text& note);
    void addBand(std::size_t probe, BandPosition position);
    // The joint before the row's next note, where it has one already.
    void startNote();
    void append(const Text& text);
    void writeNote(OutputBuffer& out) const;

    char separator_ = ',';
    std::vector<Text> probePrefix_; // "Otpor 1: " before a probe's notes (several probes)
    std::array<Text, static_cast<std::size_t>(LastRowProblem) + 1> problemNotes_;
    Text belowBandNote_, aboveBandNote_;
    // Each probe's notes of the band with its name before them, made once: by probe, below and
    // above.
    std::vector<std::array<Text, 2>> probeBandNotes_;
    Text joint_{"; ", false}; // between the notes of one row
    std::string note_;        // of the row being written
    bool noteQuoted_ = false; // ... which holds the separator or a quotation mark
};

} // namespace fmc::convert
