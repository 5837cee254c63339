/*
 * Fixture for web API tests. It installs FixedProbe as the device probe, builds a FakeWebApi over
 * a FakeServer with the test signing constants, starts the server and points both base-URL
 * variables at it. It also sets fixed global values for the token, version, theme, window size and
 * GPU. SetUp installs the probe before anything else runs, and TearDown stops the server before
 * removing the probe.
 */
#pragma once
// Fake web API on 127.0.0.1 with the test signing constants, a fixed device
// probe and the client pointed at the fake server.
#include "fakeserver/FakeServer.h"
#include "fakeserver/FakeWebApi.h"
#include "module/common/globals/koraglobals.h"
#include "module/tools/DeviceInfo.h"
#include "module/tools/DeviceProbe.h"
#include "support/TestEnvironment.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <optional>

namespace apitest {

// Each override returns its public field unchanged. A test can assign a field, or set an optional
// to std::nullopt, before the call under test.
struct FixedProbe : DeviceProbe {
    QString host = QStringLiteral("PC1");
    std::optional<quint64> total = 256060514304ULL;
    std::optional<QString> serial = QStringLiteral(" S1 ");
    QString platform = QStringLiteral("Linux-6.1.0-18-amd64-x86_64-with-glibc2.36");

    QString hostName() const override { return host; }
    std::optional<quint64> systemVolumeTotal() const override { return total; }
    std::optional<QString> systemDiskSerial() const override { return serial; }
    QString platformText() const override { return platform; }
};

// Gives the fake server the same prefix, offset and suffix constants as testenv, so that
// signatures made by the client check out on the server.
inline fakeserver::WebApiOptions testSigning()
{
    return {testenv::kSignPrefix, testenv::kSignOffset, testenv::kSignSuffix};
}

using testenv::waitUntil;

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        getDeviceInfo::setProbe(&probe);
        api = std::make_unique<fakeserver::FakeWebApi>(server, testSigning());
        server.start();
        // Both the dev and the normal base URL point at the fake server, whichever one the client
        // reads.
        qputenv("KORA_API_DEV_BASE_URL", QByteArray::fromStdString(api->baseUrl()));
        qputenv("KORA_API_BASE_URL", QByteArray::fromStdString(api->baseUrl()));
        ToolGlobals &g = koraGlobals();
        g.app_is_exe = true;
        g.token = QStringLiteral("tok-1");
        g.version = QStringLiteral("2.1.23");
        g.vercode = 2123;
        g.setTheme(QStringLiteral("DARK"));
        g.windowWidth = 1200;
        g.windowHeight = 800;
        g.gpuinfo = QStringLiteral("RTX 3060");
    }
    void TearDown() override
    {
        server.stop();
        // Removed here because probe is destroyed with the fixture, and the global setting must
        // not point at it afterward.
        getDeviceInfo::setProbe(nullptr);
    }

    FixedProbe probe;
    fakeserver::FakeServer server;
    std::unique_ptr<fakeserver::FakeWebApi> api;
};

}  // namespace apitest
