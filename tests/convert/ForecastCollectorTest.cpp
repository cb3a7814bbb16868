// What fmc-convert keeps for the forecast against what the log window has: the same times, the
// same curve that counts and the same EMC, value for value, so both give the same forecast.
#include "ForecastCollector.h"
#include "ConvertedLog.h"
#include "Converter.h"
#include "DryingForecast.h"
#include "OutputSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace fmc::convert;

namespace {

// Equal bit for bit, NaN where the other has NaN.
template <typename T> void expectSame(const std::vector<T>& got, const std::vector<T>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(std::memcmp(&got[i], &expected[i], sizeof(T)) == 0 ||
                    (std::isnan(got[i]) && std::isnan(expected[i])))
            << "row " << i << ": " << got[i] << " instead of " << expected[i];
    }
}

} // namespace

TEST(ForecastCollector, KeepsWhatTheWindowHas) {
    struct Case {
        std::string text;
        std::size_t rows;
        bool wood;
    };
    const Case cases[] = {
        // Three wood probes (one fails in a row), the EMC wafer and the air: the mean, the air's
        // EMC (empty where the air's humidity is missing), a row without a time.
        {"Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Otpor 3 (MOhm);Otpor EMC (MOhm);Temp;T vazduha;"
         "RH;Tip\n"
         "2024-03-01 06:00;0,8;1,1;0,6;120;55;60,0;80;2\n"
         "2024-03-01 12:00;5;6,5;4;450;58;65,5;70;2\n"
         "2024-03-01 18:00;40;kvar;35;1500;60;70;;2\n"
         ";50;60;45;1500;60;70;60;2\n"
         "2024-03-02 00:00;60;70;55;1600;60;70;60;2\n",
         5, true},
        // One wood probe and the wafer: the probe itself, the wafer's EMC; times of day.
        {"Vreme;Otpor;Otpor EMC;Temp;Tip\n"
         "06:00;800k;120 M;55;2\n"
         "07:00;5 M;x;55;2\n"
         "08:00;40 M;1500 M;55;2\n",
         3, true},
        // The wafer alone: no wood, no curve that counts.
        {"Vreme;Otpor EMC;Temp\n06:00;120 M;55\n07:00;450 M;55\n", 2, false},
    };
    for (const auto& [text, rows, wood] : cases) {
        SCOPED_TRACE(text.substr(0, text.find('\n')));
        StringSink sink;
        ForecastCollector collector;
        Converter converter({}, sink, collector);
        collector.Attach(converter);
        ASSERT_TRUE(converter.Feed(text));
        ASSERT_TRUE(converter.Finish());

        const auto loaded = ConvertedLog::FromBytes(text, {});
        ASSERT_TRUE(loaded.log) << loaded.problem;
        const ConvertedLog& log = *loaded.log;
        EXPECT_EQ(collector.TimeAxisKind(), log.TimeAxisKind());
        EXPECT_EQ(collector.Times().size(), rows);
        EXPECT_EQ(collector.Moisture().size(), wood ? rows : 0);
        EXPECT_EQ(collector.Emc().size(), rows);
        expectSame(collector.Times(), log.Times());
        expectSame(collector.Moisture(), CountingCurve(log.Series(), CountingMoisture::Mean));
        const LogSeries* emc = EmcCurve(log.Series());
        expectSame(collector.Emc(), emc != nullptr ? emc->values : std::vector<float>{});
    }
}
