/*
 * Tests how the device description is built from a `DeviceProbe`. It checks the exact JSON text
 * and the identity string, the global device id that building the description refreshes, and the
 * percent-encoded Base64 form that gets sent. The fixture swaps in a fixed probe, so each expected
 * value is stable. Further tests cover what happens when the serial or the volume size cannot be
 * read, and check the system probe on this machine.
 */
#include "ApiTestSupport.h"

#include "kit/core/PyJson.h"

#include <gtest/gtest.h>

namespace {

// Installs the fixed probe before each test and removes it afterwards, so tests outside this
// fixture use the system probe again.
class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override { getDeviceInfo::setProbe(&probe); }
    void TearDown() override { getDeviceInfo::setProbe(nullptr); }
    apitest::FixedProbe probe;
};

TEST_F(DeviceInfoTest, DescriptionIdAndEncodingMatchTheServersForm)
{
    const auto d = getDeviceInfo::getdevinfo();
    // The dump must use the same key order and the same `", "` and `": "` separators as the server
    // expects, because the text is sent as it is.
    EXPECT_EQ(kora::pyJsonDump(d),
              R"({"PlatformName": "PC1", "DevSpace": 256060514304, "DevXulie": "S1", )"
              R"("Platform": "Linux-6.1.0-18-amd64-x86_64-with-glibc2.36"})");
    // The identity joins a fixed prefix, the host name, the volume total and the serial with
    // triple underscores.
    EXPECT_EQ(getDeviceInfo::identityString(d), QStringLiteral("KoraMain_PC1___256060514304___S1"));
    // Building the description also sets the global device id, which is derived from the identity
    // above.
    EXPECT_EQ(koraGlobals().deviceId(), QStringLiteral("6ef8d815dd8468aa19c7f6f7704de6d2"));
    EXPECT_EQ(getDeviceInfo::encodeDevinfo(d),
              QStringLiteral("IntcIlBsYXRmb3JtTmFtZVwiOiBcIlBDMVwiLCBcIkRldlNwYWNlXCI6IDI1NjA2MDUxNDMwNCwgXCJEZXZYdWxpZVwiOiBcIlMxXCIsIFwiUGxhdGZvcm1cIjogXCJMaW51eC02LjEuMC0xOC1hbWQ2NC14ODZfNjQtd2l0aC1nbGliYzIuMzZcIn0i"));
    // Unchanged machine, same description.
    EXPECT_EQ(getDeviceInfo::encodeDevinfo(getDeviceInfo::getdevinfo()), getDeviceInfo::encodeDevinfo(d));
}

TEST_F(DeviceInfoTest, NonAsciiNameEmptySerialAndPadding)
{
    // A non-ASCII host, a total of 1 and an empty serial produce a description whose Base64 needs
    // two padding characters.
    probe.host = QStringLiteral("电脑-1");
    probe.total = 1;
    probe.serial = QString();
    probe.platform = QStringLiteral("x");
    const auto d = getDeviceInfo::getdevinfo();
    // An empty serial still keeps its separator, so the identity ends in `___`.
    EXPECT_EQ(getDeviceInfo::identityString(d), QStringLiteral("KoraMain_电脑-1___1___"));
    EXPECT_EQ(koraGlobals().deviceId(), QStringLiteral("4cdf1a760486a0919af71bd1fdc50d33"));
    const QString encoded = getDeviceInfo::encodeDevinfo(d);
    // The two `=` of the Base64 padding appear percent-encoded as `%3D%3D`.
    EXPECT_TRUE(encoded.endsWith(QStringLiteral("Ig%3D%3D"))) << encoded.toStdString();
    EXPECT_EQ(encoded,
              QStringLiteral("IntcIlBsYXRmb3JtTmFtZVwiOiBcIlxcdTc1MzVcXHU4MTExLTFcIiwgXCJEZXZTcGFjZVwiOiAxLCBcIkRldlh1bGllXCI6IFwiXCIsIFwiUGxhdGZvcm1cIjogXCJ4XCJ9Ig%3D%3D"));
}

TEST_F(DeviceInfoTest, FailuresOfTheParts)
{
    getDeviceInfo::getdevinfo();
    const QString before = koraGlobals().deviceId();

    // A serial lookup that fails on the way: empty serial, a console line.
    probe.serial.reset();
    testing::internal::CaptureStdout();
    const auto d = getDeviceInfo::getdevinfo();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("获取C盘 内置硬盘序列号失败"), std::string::npos);
    EXPECT_EQ(d["DevXulie"], "");
    EXPECT_NE(koraGlobals().deviceId(), before);

    // A volume that can't be measured: no description, the id stays.
    const QString last = koraGlobals().deviceId();
    probe.total.reset();
    // Without a volume total no description can be built, so the call throws and the id from the
    // previous call is kept.
    EXPECT_THROW(getDeviceInfo::getdevinfo(), DeviceInfoError);
    EXPECT_EQ(koraGlobals().deviceId(), last);
}

// Runs against the real machine, so it expects a Linux platform string in the `-with-glibc2.` form
// and a serial that is already trimmed.
TEST(SystemDeviceProbe, DescribesThisMachine)
{
    const DeviceProbe &p = systemDeviceProbe();
    EXPECT_TRUE(p.systemVolumeTotal().has_value());
    EXPECT_GT(p.systemVolumeTotal().value_or(0), 0u);
    EXPECT_TRUE(p.platformText().startsWith(QStringLiteral("Linux-"))) << p.platformText().toStdString();
    EXPECT_TRUE(p.platformText().contains(QStringLiteral("-with-glibc2.")));
    const auto serial = p.systemDiskSerial();
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(*serial, serial->trimmed());
}

}  // namespace
