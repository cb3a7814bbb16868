#pragma once
// The bar above the chart: the values that rows without them take, as fmc-convert's options
// give them: the calibration type (EMC or a wood group), the wood temperature and the
// temperature coefficient. They start at the calculator's values: wood group 3, 0 °C, and the
// coefficient the type itself takes ("po tipu": 0.65 for EMC, 0.00 for the wood groups).
// Beside them the target of the charge ("Cilj", percent) and the moisture that counts for it (the
// probes' mean or the wettest probe), which change what the window predicts and not the log.

#include "Converter.h"
#include "DryingForecast.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

class OptionsBar : public QWidget {
    Q_OBJECT

public:
    explicit OptionsBar(QWidget* parent = nullptr);

    fmc::convert::ConvertOptions options() const;
    // The options in words, for the report: "Tip 3, Temp 0 °C, Koef po tipu".
    QString describe() const;

    QComboBox* typeBox() const { return type_; }
    QSpinBox* temperatureBox() const { return temperature_; }
    QDoubleSpinBox* coefficientBox() const { return coefficient_; }

    // The target moisture, percent, and the moisture that counts for it.
    double target() const;
    void setTarget(double percent);
    fmc::convert::CountingMoisture countingMoisture() const;
    void setCountingMoisture(fmc::convert::CountingMoisture which);
    QDoubleSpinBox* targetBox() const { return target_; }
    QComboBox* countingBox() const { return counting_; }

signals:
    // Any of the conversion's values changed: the log is converted anew with them.
    void optionsChanged();
    // The target or the moisture that counts changed: the log stays as it is, only what is
    // predicted from it changes.
    void targetChanged();

private:
    QComboBox* type_;
    QSpinBox* temperature_;
    QDoubleSpinBox* coefficient_;
    QDoubleSpinBox* target_;
    QComboBox* counting_;
};
