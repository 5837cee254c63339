#pragma once
// Describes this machine for the detail page's requirements check: operating
// system, NVIDIA GPU and memory, the driver's CUDA version and the CUDA
// compiler's version, stored as KoraGlobals.check_device. The NVIDIA tools
// are started by argument list (never through a shell), their output read as
// UTF-8, each run bounded by a time-out after which it counts as not found.
#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <chrono>
#include <optional>

class SystemChecker {
public:
    using Json = nlohmann::ordered_json;

    // Runs the four checks and replaces KoraGlobals.check_device by
    // {"OS", "GPU", "NVCC", "CUDA"}.
    static void get_device_info();
    static Json check_os_version();
    static Json check_gpu();
    static Json check_nvcc_version();
    static Json check_cuda_version();

    // MiB / 1024 rounded to two decimals, a tie to the even digit (11392 -> 11.12).
    static double gibibytes(qint64 mib);
    // The GPU name as shown: "<name> <size>GB" with size as 12.0 or 11.12.
    static QString gpuName(const QString &name, double size);
    // The "OS" entry from the text of an os-release file.
    static Json osEntry(const QString &osRelease);

    // Bound of each tool run (10 s unless changed).
    static void setToolTimeout(std::chrono::milliseconds timeout);
};
