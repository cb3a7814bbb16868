/*
 * Turns the code of a row's problem into the text for the output row, through one switch with a
 * literal for each case. The views point into string literals, so they stay valid for the whole
 * run and the caller frees nothing. The switch has no default, so a compiler that warns about
 * unhandled enumerators points at a new problem that has no note here.
 */
#include "RowProblem.h"

namespace fmc::convert {

std::string_view ProblemNote(RowProblem problem) {
    switch (problem) {
    case RowProblem::None:
        return {};
    case RowProblem::UnclosedQuote:
        return "nezatvoreni navodnici";
    case RowProblem::ExtraFields:
        return "više polja nego u zaglavlju";
    case RowProblem::ResistanceMissing:
        return "nema otpora";
    case RowProblem::ResistanceNotNumber:
        return "otpor nije broj";
    // A value such as 1.234 can be read as 1234 or as 1.234, so the note asks the question instead
    // of picking an answer. The other ambiguity notes follow the same pattern.
    case RowProblem::ResistanceAmbiguous:
        return "otpor nije jednoznačan: tačka deli hiljade ili decimale?";
    case RowProblem::ResistanceUnit:
        return "nepoznata jedinica otpora";
    case RowProblem::ResistanceNegative:
        return "otpor je negativan";
    case RowProblem::ResistanceTooLarge:
        return "otpor je prevelik";
    case RowProblem::TemperatureMissing:
        return "nema temperature";
    case RowProblem::TemperatureNotNumber:
        return "temperatura nije broj";
    case RowProblem::TemperatureAmbiguous:
        return "temperatura nije jednoznačna: tačka deli hiljade ili decimale?";
    case RowProblem::TemperatureOutOfRange:
        return "temperatura je van opsega";
    case RowProblem::TypeMissing:
        return "nema tipa";
    case RowProblem::TypeUnknown:
        return "nepoznat tip";
    case RowProblem::CoefficientNotNumber:
        return "koeficijent nije broj";
    case RowProblem::CoefficientAmbiguous:
        return "koeficijent nije jednoznačan: tačka deli hiljade ili decimale?";
    case RowProblem::CoefficientDecimals:
        return "koeficijent ima više od dve decimale";
    // There are two range notes because the limits depend on the type: 2.00 fits EMC but not a
    // wood group, and -0.50 fits a group but not EMC.
    case RowProblem::CoefficientRangeEmc:
        return "koeficijent van opsega za EMC";
    case RowProblem::CoefficientRangeGroup:
        return "koeficijent van opsega za grupu drveta";
    case RowProblem::AirTemperatureMissing:
        return "nema temperature vazduha";
    case RowProblem::AirTemperatureNotNumber:
        return "temperatura vazduha nije broj";
    case RowProblem::AirTemperatureAmbiguous:
        return "temperatura vazduha nije jednoznačna: tačka deli hiljade ili decimale?";
    // This note holds decimal commas, so it needs quoting when the output is separated by commas.
    case RowProblem::AirTemperatureOutOfRange:
        return "temperatura vazduha van opsega tablice ravnotežne vlage (-1,2 do 98,9 °C)";
    case RowProblem::HumidityMissing:
        return "nema relativne vlažnosti";
    case RowProblem::HumidityNotNumber:
        return "relativna vlažnost nije broj";
    case RowProblem::HumidityAmbiguous:
        return "relativna vlažnost nije jednoznačna: tačka deli hiljade ili decimale?";
    case RowProblem::HumidityOutOfRange:
        return "relativna vlažnost van opsega 0 do 100 %";
    case RowProblem::WetBulbMissing:
        return "nema vlažnog termometra";
    case RowProblem::WetBulbNotNumber:
        return "vlažni termometar nije broj";
    case RowProblem::WetBulbAmbiguous:
        return "vlažni termometar nije jednoznačan: tačka deli hiljade ili decimale?";
    // Evaporation cools a wet bulb, so in saturated air it can equal the dry one but not exceed
    // it.
    case RowProblem::WetBulbAboveDryBulb:
        return "vlažni termometar iznad suvog";
    case RowProblem::WetBulbBelowFreezing:
        return "vlažni termometar ispod 0 °C";
    case RowProblem::WetBulbTooLow:
        return "vlažni termometar niži nego u potpuno suvom vazduhu";
    case RowProblem::GradientEmcZero:
        return "ravnotežna vlaga je 0: nema gradijenta";
    }
    // Reached only by a value that is no enumerator: the last one is 34, so a cast of 35 ends
    // here.
    return "nepoznata greška";
}

} // namespace fmc::convert
