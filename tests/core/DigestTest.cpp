/*
 * Checks the incremental Sha256 digest and file hashing. The expected constants are the digests a
 * fresh digest reports for empty input and after "abc", as the first test shows.
 */
#include "kit/core/Sha256.h"

#include <QTemporaryDir>

#include "support/Files.h"

#include <gtest/gtest.h>

#include <stdexcept>

using kora::Sha256;
using kora::sha256OfFile;

namespace {
const QString kEmpty = QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
const QString kAbc = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}  // namespace

TEST(Sha256, RunningDigestGoesOnAfterHexAndStartsOverOnReset)
{
    Sha256 digest;
    EXPECT_EQ(digest.hex(), kEmpty);
    digest.update("a");
    EXPECT_EQ(digest.length(), 1);
    // hex() reads the running state without finishing it, so updates can continue.
    digest.hex();  // a look in between changes nothing
    digest.update("bc");
    EXPECT_EQ(digest.hex(), kAbc);
    digest.reset();
    EXPECT_EQ(digest.length(), 0);
    EXPECT_EQ(digest.hex(), kEmpty);
}

TEST(Sha256, WholeFileAndUnreadableFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    testenv::writeFile(path, "abc");
    EXPECT_EQ(sha256OfFile(path), kAbc);
    testenv::writeFile(path, QByteArray(3 * 1024 * 1024 + 7, 'x'));  // more than one read block
    Sha256 expected;
    expected.update(QByteArray(3 * 1024 * 1024 + 7, 'x'));
    // The file result must match hashing the same bytes in memory.
    EXPECT_EQ(sha256OfFile(path), expected.hex());

    // A missing file throws rather than returning an empty digest.
    EXPECT_THROW(sha256OfFile(dir.filePath(QStringLiteral("missing"))), std::runtime_error);
    Sha256 digest;
    // Asking for one byte more than the file holds throws, so the length given is read exactly.
    EXPECT_THROW(digest.updateFromFile(path, 3 * 1024 * 1024 + 8), std::runtime_error);  // shorter than asked
}
