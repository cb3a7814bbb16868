#include "AirReading.h"

#include "AirEmc.h"
#include "CellReading.h"
#include "Psychrometrics.h"

namespace fmc::convert {

namespace {

constexpr AirCellProblems AirTemperatureCell = {RowProblem::AirTemperatureMissing,
                                                RowProblem::AirTemperatureNotNumber,
                                                RowProblem::AirTemperatureAmbiguous};
constexpr AirCellProblems HumidityCell = {
    RowProblem::HumidityMissing, RowProblem::HumidityNotNumber, RowProblem::HumidityAmbiguous};
constexpr AirCellProblems WetBulbCell = {RowProblem::WetBulbMissing, RowProblem::WetBulbNotNumber,
                                         RowProblem::WetBulbAmbiguous};

// The reason an air value could not be given, as a row's problem.
RowProblem airProblem(AirFault fault) {
    switch (fault) {
    case AirFault::None:
        return RowProblem::None;
    case AirFault::NotFinite:
    case AirFault::TemperatureOutOfRange:
        return RowProblem::AirTemperatureOutOfRange;
    case AirFault::HumidityOutOfRange:
        return RowProblem::HumidityOutOfRange;
    case AirFault::WetBulbAboveDryBulb:
        return RowProblem::WetBulbAboveDryBulb;
    case AirFault::DepressionTooLarge:
        return RowProblem::WetBulbTooLow;
    }
    return RowProblem::AirTemperatureOutOfRange;
}

} // namespace

AirReading::AirReading(std::size_t temperatureSlot, std::optional<std::size_t> humiditySlot,
                       std::optional<std::size_t> wetBulbSlot)
    : temperatureSlot_(temperatureSlot), humiditySlot_(humiditySlot), wetBulbSlot_(wetBulbSlot) {}

AirReading::Result AirReading::Read(RowCells& cells) const {
    const auto readAir = [&cells](std::size_t slot, bool humidity,
                                  const AirCellProblems& problems) {
        const auto read = ReadAirValue(cells.Text(slot), cells.CommaIsDecimal(), humidity, problems,
                                       cells.ColumnMark(slot));
        cells.NoteMark(slot, read.mark);
        return read;
    };
    const auto air = readAir(temperatureSlot_, false, AirTemperatureCell);
    if (air.problem != RowProblem::None) {
        return {std::nullopt, 0, air.problem};
    }
    const double temperature = static_cast<double>(air.value) / 100;
    double humidity = 0;
    if (humiditySlot_) {
        const auto read = readAir(*humiditySlot_, true, HumidityCell);
        if (read.problem != RowProblem::None) {
            return {std::nullopt, 0, read.problem};
        }
        humidity = static_cast<double>(read.value) / 100;
    } else {
        const auto wet = readAir(*wetBulbSlot_, false, WetBulbCell);
        if (wet.problem != RowProblem::None) {
            return {std::nullopt, 0, wet.problem};
        }
        const double wetBulb = static_cast<double>(wet.value) / 100;
        const AirPercent fromBulbs = HumidityFromBulbs(temperature, wetBulb);
        if (!fromBulbs.percent) {
            const bool airInRange =
                temperature >= AirEmcLowestTemperature && temperature <= AirEmcHighestTemperature;
            return {std::nullopt, 0,
                    fromBulbs.fault == AirFault::TemperatureOutOfRange && airInRange && wetBulb < 0
                        ? RowProblem::WetBulbBelowFreezing
                        : airProblem(fromBulbs.fault)};
        }
        humidity = *fromBulbs.percent;
    }
    const AirPercent emc = EmcOfAir(temperature, humidity);
    const auto hundredths = emc.Hundredths();
    if (!hundredths) {
        return {std::nullopt, 0,
                airProblem(emc.fault == AirFault::None ? AirFault::NotFinite : emc.fault)};
    }
    return {hundredths, emc.Tenths(), RowProblem::None};
}

} // namespace fmc::convert
