// Reads the number format from the regional settings of the environment the test runs in and
// compares it with the separators given on the command line.
#include "RegionalNumberFormat.h"
#include "NumberText.h"

#include <gtest/gtest.h>

namespace {
char expectedDecimal = '.';
char expectedGroup = ',';
} // namespace

TEST(RegionalNumberFormat, FollowsTheNumericSettingsOfTheEnvironment) {
    fmc::SetNumberFormat({'?', '?'});
    LoadRegionalNumberFormat();
    EXPECT_EQ(fmc::GetNumberFormat().decimalSeparator, expectedDecimal);
    EXPECT_EQ(fmc::GetNumberFormat().digitGroupSeparator, expectedGroup);
    EXPECT_EQ(fmc::HundredthsText(9820, 1), std::string("98") + expectedDecimal + "2");
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        return 2;
    }
    expectedDecimal = argv[1][0];
    expectedGroup = argv[2][0];
    return RUN_ALL_TESTS();
}
