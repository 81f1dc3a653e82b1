/*
 * Checks that the volume serial is exactly eight upper-case hexadecimal digits, and that asking
 * for a path that does not exist throws std::system_error.
 */
#include "platform/volume_id.h"

#include <gtest/gtest.h>

#include <system_error>

#include "temp_dir.h"

namespace {

TEST(VolumeSerialText, EightUpperCaseHexDigitsOrTheSystemsError) {
    const std::string serial = platform::volume_serial_text();
    EXPECT_EQ(serial.size(), 8u);
    EXPECT_EQ(serial.find_first_not_of("0123456789ABCDEF"), std::string::npos) << serial;

    testing_support::TempDir dir;
    EXPECT_THROW(platform::volume_serial_text(dir / "missing"), std::system_error);
}

}  // namespace
