#include "OptionsBar.h"

#include "LogSettings.h"
#include "RegionalTexts.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace {

// The coefficient box's lowest value stands for "the type's own coefficient".
constexpr double TypeOwnCoefficient = -1.29;

} // namespace

OptionsBar::OptionsBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);

    type_ = new QComboBox(this);
    type_->setObjectName("tip");
    type_->addItems({"EMC", "1", "2", "3", "4"});
    type_->setCurrentIndex(3);
    type_->setAccessibleName("Tip");
    type_->setToolTip("Tip za redove koji ga nemaju");
    auto* typeLabel = new QLabel("&Tip", this);
    typeLabel->setBuddy(type_);

    temperature_ = new QSpinBox(this);
    temperature_->setObjectName("temp");
    temperature_->setRange(-20, 120);
    temperature_->setValue(0);
    temperature_->setSuffix(" °C");
    temperature_->setAccessibleName("Temp [°C]");
    temperature_->setToolTip("Temperatura drveta za redove koji je nemaju");
    auto* temperatureLabel = new QLabel("T&emp", this);
    temperatureLabel->setBuddy(temperature_);

    coefficient_ = new QDoubleSpinBox(this);
    coefficient_->setObjectName("koef");
    coefficient_->setDecimals(2);
    coefficient_->setSingleStep(0.01);
    coefficient_->setRange(TypeOwnCoefficient, 2.55);
    coefficient_->setSpecialValueText("po tipu");
    coefficient_->setValue(TypeOwnCoefficient);
    coefficient_->setAccessibleName("Koef");
    coefficient_->setToolTip("Temperaturni koeficijent za redove koji ga nemaju; "
                             "\"po tipu\": 0,65 za EMC, 0,00 za grupe drveta");
    auto* coefficientLabel = new QLabel("&Koef", this);
    coefficientLabel->setBuddy(coefficient_);

    target_ = new QDoubleSpinBox(this);
    target_->setObjectName("cilj");
    target_->setDecimals(1);
    target_->setSingleStep(0.5);
    target_->setRange(LogSettings::LowestTarget, LogSettings::HighestTarget);
    target_->setValue(LogSettings::DefaultTarget);
    target_->setSuffix(" %");
    // Taken when typed in whole (Enter, or the focus leaving): a target passed on the way while
    // typing ("7" of "7,5") is not announced as reached.
    target_->setKeyboardTracking(false);
    target_->setAccessibleName("Cilj [%]");
    target_->setToolTip("Vlaga drveta na kojoj je sušenje gotovo");
    auto* targetLabel = new QLabel("&Cilj", this);
    targetLabel->setBuddy(target_);

    counting_ = new QComboBox(this);
    counting_->setObjectName("vlagaZaCilj");
    // In the order of CountingMoisture.
    counting_->addItems({"prosek", "najvlažnija sonda"});
    counting_->setAccessibleName("Vlaga za cilj");
    counting_->setToolTip("Vlaga koja se poredi sa ciljem: prosek sondi, ili najvlažnija sonda "
                          "(najvlažnije daske odlučuju kad je šarža gotova)");
    auto* countingLabel = new QLabel("&Vlaga", this);
    countingLabel->setBuddy(counting_);

    // A character of room beyond the widest text ("po tipu", "-20 °C", "30,0 %"): the styles'
    // inner margins differ, and a text that only just fits is scrolled partly out of view.
    for (QAbstractSpinBox* box :
         {static_cast<QAbstractSpinBox*>(temperature_),
          static_cast<QAbstractSpinBox*>(coefficient_), static_cast<QAbstractSpinBox*>(target_)}) {
        box->setMinimumWidth(box->sizeHint().width() + box->fontMetrics().horizontalAdvance('0'));
    }

    layout->addWidget(typeLabel);
    layout->addWidget(type_);
    layout->addSpacing(12);
    layout->addWidget(temperatureLabel);
    layout->addWidget(temperature_);
    layout->addSpacing(12);
    layout->addWidget(coefficientLabel);
    layout->addWidget(coefficient_);
    layout->addSpacing(24);
    layout->addWidget(targetLabel);
    layout->addWidget(target_);
    layout->addSpacing(12);
    layout->addWidget(countingLabel);
    layout->addWidget(counting_);
    layout->addStretch(1);

    connect(type_, &QComboBox::currentIndexChanged, this, &OptionsBar::optionsChanged);
    connect(temperature_, &QSpinBox::valueChanged, this, &OptionsBar::optionsChanged);
    connect(coefficient_, &QDoubleSpinBox::valueChanged, this, &OptionsBar::optionsChanged);
    connect(target_, &QDoubleSpinBox::valueChanged, this, &OptionsBar::targetChanged);
    connect(counting_, &QComboBox::currentIndexChanged, this, &OptionsBar::targetChanged);
}

double OptionsBar::target() const {
    return target_->value();
}

void OptionsBar::setTarget(double percent) {
    target_->setValue(percent);
}

fmc::convert::CountingMoisture OptionsBar::countingMoisture() const {
    return counting_->currentIndex() == 1 ? fmc::convert::CountingMoisture::Wettest
                                          : fmc::convert::CountingMoisture::Mean;
}

void OptionsBar::setCountingMoisture(fmc::convert::CountingMoisture which) {
    counting_->setCurrentIndex(which == fmc::convert::CountingMoisture::Wettest ? 1 : 0);
}

fmc::convert::ConvertOptions OptionsBar::options() const {
    fmc::convert::ConvertOptions options;
    options.type = static_cast<std::uint8_t>(std::max(0, type_->currentIndex()));
    options.temperature = temperature_->value();
    if (coefficient_->value() > TypeOwnCoefficient + 0.005) {
        options.coefficient = static_cast<std::int16_t>(std::lround(coefficient_->value() * 100));
    }
    return options;
}

QString OptionsBar::describe() const {
    return QString("Tip %1, Temp %2 °C, Koef %3")
        .arg(type_->currentText())
        .arg(temperature_->value())
        .arg(coefficient_->value() > TypeOwnCoefficient + 0.005
                 ? RegionalTexts::decimal(coefficient_->value(), 2)
                 : QString("po tipu"));
}
