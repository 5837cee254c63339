/*
 * Checks the pictures built into the Qt resources: format, size, alpha channel and uncompressed
 * storage. It also checks that the icon resource holds five sizes and that names with extensions
 * are not found. Last, it checks that LoadingWidget adds a fixed-size, scaled picture label to its
 * host's layout.
 */
#include "module/common/loadings/LoadingWidget.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QResource>

#include <gtest/gtest.h>

namespace {

// One expected resource: its path, the format QImageReader should detect, and its pixel size.
struct Picture
{
    const char *path;
    const char *format;
    QSize size;
};

}  // namespace

TEST(Resources, EveryPictureHasItsFormatAndSizeAndIsStoredUncompressed)
{
    // The paths carry no extension, so QImageReader takes the format from the content.
    const Picture pictures[] = {
        {":/images/logo", "png", {128, 128}},
        {":/images/loading", "png", {460, 156}},
        {":/images/image_load", "jpeg", {150, 100}},
        {":/images/tuijian", "png", {200, 200}},
        {":/images/empty_data", "png", {200, 308}},
        {":/images/ico", "ico", {256, 256}},
    };
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.path);
        QImageReader reader(QString::fromLatin1(p.path));
        EXPECT_EQ(reader.format(), QByteArray(p.format));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), p.size);
        // Only the PNG entries must have alpha; the JPEG and ICO entries are not checked for it.
        if (QByteArray(p.format) == "png") {
            EXPECT_TRUE(image.hasAlphaChannel());
        }
        // Each resource must be stored in the resource data without compression.
        EXPECT_EQ(QResource(QString::fromLatin1(p.path)).compressionAlgorithm(), QResource::NoCompression);
    }
}

TEST(Resources, TheIconHoldsFiveSizes)
{
    QImageReader reader(QStringLiteral(":/images/ico"));
    ASSERT_EQ(reader.imageCount(), 5);
    QList<QSize> sizes;
    // The five images must come largest first, from 256 down to 16 pixels.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        sizes << image.size();
    }
    EXPECT_EQ(sizes, QList<QSize>({{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}}));
    const QIcon icon(QStringLiteral(":/images/ico"));
    // A QIcon built from the same resource must list all five sizes.
    EXPECT_EQ(icon.availableSizes().size(), 5);
}

TEST(Resources, NamesWithExtensionsOrUnknownNamesGiveNothing)
{
    // Resources are registered without extensions, so a name with one, an unknown name or the
    // folder itself loads nothing.
    for (const char *path : {":/images/logo.png", ":/images/ico.ico", ":/images/nothing", ":/images/"})
        EXPECT_TRUE(QPixmap(QString::fromLatin1(path)).isNull()) << path;
}

TEST(LoadingWidget, AppendsAFixedSizePictureToTheHostsLayout)
{
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    auto *before = new QLabel(QStringLiteral("x"), &host);
    layout->addWidget(before);
    host.resize(800, 400);

    LoadingWidget loading(&host);
    // The constructor appends its label after the existing one, giving two items.
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(0)->widget(), before);
    EXPECT_EQ(layout->itemAt(1)->widget(), loading.labelLoading);
    EXPECT_EQ(loading.labelLoading->parentWidget(), &host);
    EXPECT_FALSE(loading.labelLoading->pixmap().isNull());
    EXPECT_TRUE(loading.labelLoading->hasScaledContents());

    host.show();
    // The label keeps 177 by 60 when shown, and it keeps that size after the host shrinks to 100
    // by 30.
    EXPECT_EQ(loading.labelLoading->size(), QSize(177, 60));
    host.resize(100, 30);
    EXPECT_EQ(loading.labelLoading->size(), QSize(177, 60));

    host.hide();
    // The label hides and shows together with its host.
    EXPECT_FALSE(loading.labelLoading->isVisible());
    host.show();
    EXPECT_TRUE(loading.labelLoading->isVisible());

    LoadingWidget second(&host);  // each construction adds one more picture
    EXPECT_EQ(layout->count(), 3);
}
