// The requirements card: each row compares one requirement with this machine.
#include "DetailTestSupport.h"

#include "module/tools/SystemChecker.h"
#include "widgets/WidgetTestSupport.h"

#include <QTemporaryDir>

using namespace detailtest;

namespace {

// The colour a row's label and icon take when the machine meets that requirement.
const QColor kPass(QStringLiteral("#8959f4"));
// The colour used when the machine does not meet the requirement.
const QColor kFail(QStringLiteral("#ec3a4e"));

// What draw reads from one row: whether it is shown, the machine's value, the label colour, the
// requirement text and the icon colour.
struct RowView {
    bool shown;
    QString device;
    QColor colour;
    QString tips;
    QColor iconColour;  // see drawnColour
};

// The colour of the icon's most opaque pixel, rounded to steps of 16 so that
// edge blending doesn't matter.
QColor drawnColour(QWidget *icon)
{
    // The icon is rendered, with its children, onto a transparent image, so untouched pixels keep
    // alpha 0.
    QImage image(icon->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    icon->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The strict ">" keeps the first pixel among equally opaque ones. If every pixel stays
    // transparent, an invalid QColor is returned.
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    if (qAlpha(best) == 0)
        return QColor();
    // Dividing by 16 puts nearby shades in the same step. For example, #8959f4 is (137, 89, 244)
    // and becomes (8, 5, 15).
    return QColor(qRed(best) / 16, qGreen(best) / 16, qBlue(best) / 16);
}

// Applies the same steps of 16 to an expected colour so it can be compared with drawnColour's
// result.
QColor rounded(const QColor &c)
{
    return QColor(c.red() / 16, c.green() / 16, c.blue() / 16);
}

// Builds a KoraGlobals.check_device value from the four parts; each part has a name and a size.
Json machine(Json os, Json gpu, Json cuda, Json nvcc)
{
    return Json{{"OS", std::move(os)}, {"GPU", std::move(gpu)}, {"NVCC", std::move(nvcc)}, {"CUDA", std::move(cuda)}};
}

// One requirement entry, as a record's peizhi holds it. The default tips text is the one that
// RowsAreJudgedOneByOne expects on every shown row.
Json need(Json size, Json show = true, std::string tips = "需要")
{
    return Json{{"show", std::move(show)}, {"tips", tips}, {"size", std::move(size)}};
}

// Its sizes are partly strings ("10", "12.10") and partly numbers (8.0, 11.8), so both forms are
// read.
const Json kPlainMachine = machine({{"name", "Windows 10"}, {"size", "10"}}, {{"name", "RTX 8.0GB"}, {"count", 1}, {"size", 8.0}},
                                   {{"name", "CUDA Version 12.10"}, {"size", "12.10"}},
                                   {{"name", "V11.8.89"}, {"size", 11.8}});

}  // namespace

class RequirementsTest : public DetailPageTest
{
protected:
    // Draws a record with this peizhi (or none) and reads the four rows.
    std::vector<RowView> draw(const Json *peizhi)
    {
        // The record is served with the given peizhi. With nullptr, the key is removed altogether.
        Json r = moduleRecord("Req");
        if (peizhi)
            r["peizhi"] = *peizhi;
        else
            r.erase("peizhi");
        answerWith(Json::array({r}));
        page->start_load_data(QStringLiteral("Req"));
        // Rows are read only after loading has ended.
        EXPECT_TRUE(apitest::waitUntil([&] { return !page->isLoading(); }));
        std::vector<RowView> rows;
        settle(50);
        // The four rows in page order: OS, GPU, CUDA and NVCC. The case indices 0 to 3 refer to
        // this order.
        const std::tuple<QWidget *, fluent::CaptionLabel *, fluent::CaptionLabel *, QWidget *> widgets[] = {
            {page->widget_5, page->CaptionLabel_13, page->CaptionLabel_9, page->IconWidget},
            {page->widget_6, page->CaptionLabel_14, page->CaptionLabel_10, page->IconWidget_2},
            {page->widget_7, page->CaptionLabel_15, page->CaptionLabel_11, page->IconWidget_3},
            {page->widget_8, page->CaptionLabel_16, page->CaptionLabel_12, page->IconWidget_4},
        };
        for (const auto &[row, device, tips, icon] : widgets) {
            const QColor light = device->property("lightColor").value<QColor>();
            // A row's label colour must be the same in the light and the dark theme, so only one
            // of them is stored.
            EXPECT_EQ(light, device->property("darkColor").value<QColor>());
            rows.push_back({!row->isHidden(), device->text(), light, tips->text(), drawnColour(icon)});
        }
        return rows;
    }
};

TEST_F(RequirementsTest, RowsAreJudgedOneByOne)
{
    // The sizes are compared as numbers, not as versions: "12.10" is 12.1, which is below 12.8. A
    // missing CUDA name shows as "无". A show value of "0" still counts as set, and " 11.8 " with
    // spaces still parses. A row is hidden when show is false or when its tips, size or whole
    // entry is missing. It is also hidden when its size does not parse, as with "8GB".
    const struct {
        const char *what;
        Json device;
        Json peizhi;
        int row;
        bool shown;
        const char *deviceText;
        bool passes;
    } cases[] = {
        {"equal passes", kPlainMachine, Json{{"OS", need("10")}}, 0, true, "Windows 10", true},
        {"7.99 < 8", machine({}, {{"name", "G"}, {"size", 7.99}}, {}, {}), Json{{"GPU", need(8)}}, 1, true, "G", false},
        {"8.0 >= 8", kPlainMachine, Json{{"GPU", need(8)}}, 1, true, "RTX 8.0GB", true},
        {"12.10 < 12.8", kPlainMachine, Json{{"CUDA", need("12.8")}}, 2, true, "CUDA Version 12.10", false},
        {"no GPU vs 0", machine({}, {{"name", "无GPU"}, {"count", 0}, {"size", 0}}, {}, {}), Json{{"GPU", need(0)}}, 1, true,
         "无GPU", true},
        {"no GPU vs 6", machine({}, {{"name", "无GPU"}, {"count", 0}, {"size", 0}}, {}, {}), Json{{"GPU", need(6)}}, 1, true,
         "无GPU", false},
        {"no CUDA", machine({}, {}, {{"name", nullptr}, {"size", ""}}, {}), Json{{"CUDA", need("11")}}, 2, true, "无", false},
        {"no compiler", machine({}, {}, {}, {{"name", "nvcc"}, {"size", 0.0}}), Json{{"NVCC", need(11.8)}}, 3, true, "nvcc",
         false},
        {"show \"0\" is set", kPlainMachine, Json{{"NVCC", need(" 11.8 ", "0")}}, 3, true, "V11.8.89", true},
        {"show false", kPlainMachine, Json{{"OS", need("10", false)}}, 0, false, "", false},
        {"no tips", kPlainMachine, Json{{"OS", Json{{"show", true}, {"size", 1}}}}, 0, false, "", false},
        {"size not a number", kPlainMachine, Json{{"GPU", need("8GB")}}, 1, false, "", false},
        {"no size", kPlainMachine, Json{{"GPU", Json{{"show", true}, {"tips", "x"}}}}, 1, false, "", false},
        {"no entry", kPlainMachine, Json{{"GPU", need(1)}}, 0, false, "", false},
    };
    for (const auto &c : cases) {
        // The page reads the machine from this global when it draws the rows.
        KoraGlobals.check_device = c.device;
        const auto rows = draw(&c.peizhi);
        // Only the row a case is about is checked; the others are ignored.
        const RowView &row = rows[size_t(c.row)];
        EXPECT_EQ(row.shown, c.shown) << c.what;
        if (!c.shown)
            continue;
        EXPECT_EQ(row.device, QString::fromUtf8(c.deviceText)) << c.what;
        EXPECT_EQ(row.colour, c.passes ? kPass : kFail) << c.what;
        // The icon is drawn in the same colour as its row's label.
        EXPECT_EQ(row.iconColour, rounded(c.passes ? kPass : kFail)) << c.what;
        EXPECT_EQ(row.tips, QStringLiteral("需要")) << c.what;
    }
}

TEST_F(RequirementsTest, AnUnreadableMachineValueFailsAndTheNextRowIsStillChecked)
{
    // The CUDA value cannot be read (null name, empty size), so that row fails. The NVCC row after
    // it is still judged: 12.1 >= 12.1 passes.
    KoraGlobals.check_device = machine({{"name", "Debian 12"}, {"size", "12"}}, {{"name", "无GPU"}, {"size", 0}},
                                       {{"name", nullptr}, {"size", ""}}, {{"name", "V12.1"}, {"size", 12.1}});
    const Json peizhi = {{"OS", need("10")}, {"GPU", need(4)}, {"CUDA", need("12.1")}, {"NVCC", need("12.1")}};
    const auto rows = draw(&peizhi);
    EXPECT_EQ(rows[2].device, QStringLiteral("无"));
    EXPECT_EQ(rows[2].colour, kFail);
    EXPECT_TRUE(rows[3].shown);
    EXPECT_EQ(rows[3].device, QStringLiteral("V12.1"));
    EXPECT_EQ(rows[3].colour, kPass);
    settle(100);
    // Leaves a picture of the page with its failing rows.
    savePagePicture(page, QStringLiteral("detail_page_failing_rows"));
}

TEST_F(RequirementsTest, ARecordWithoutRequirementsHidesEveryRow)
{
    KoraGlobals.check_device = kPlainMachine;
    const Json all = {{"OS", need("10")}, {"GPU", need(4)}, {"CUDA", need("11")}, {"NVCC", need("11")}};
    for (const RowView &row : draw(&all))
        EXPECT_TRUE(row.shown);
    // Without a peizhi every row is hidden, and the same holds for a peizhi that is an array
    // instead of a map.
    for (const RowView &row : draw(nullptr))
        EXPECT_FALSE(row.shown);
    const Json notAMap = Json::array({1, 2});
    for (const RowView &row : draw(&notAMap))
        EXPECT_FALSE(row.shown);
}

TEST_F(RequirementsTest, RealProbeWithoutNvidiaTools)
{
    // PATH points at an empty folder, so the real probe finds no NVIDIA tools. PATH is restored
    // straight after the probe.
    QTemporaryDir emptyBin;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    // The real probe fills KoraGlobals.check_device, which the rest of this test reads.
    SystemChecker::get_device_info();
    qputenv("PATH", oldPath);
    const Json os = KoraGlobals.check_device["OS"];

    const Json peizhi = {{"OS", need("10")}, {"GPU", need(6)}, {"CUDA", need("11.8")}, {"NVCC", need("11.8")}};
    const auto rows = draw(&peizhi);
    EXPECT_EQ(rows[1].device, QStringLiteral("无GPU"));
    EXPECT_EQ(rows[1].colour, kFail);
    EXPECT_EQ(rows[2].device, QStringLiteral("无"));
    EXPECT_EQ(rows[2].colour, kFail);
    EXPECT_EQ(rows[3].device, QStringLiteral("nvcc"));
    EXPECT_EQ(rows[3].colour, kFail);
    // The OS row compares the distribution's version number, when it has one.
    bool numeric = false;
    // The OS size is read as a string. The row passes only when that string parses as a number of
    // at least 10.
    const double version = QString::fromStdString(os["size"].get<std::string>()).toDouble(&numeric);
    EXPECT_EQ(rows[0].device, QString::fromStdString(os["name"].get<std::string>()));
    EXPECT_EQ(rows[0].colour, numeric && version >= 10 ? kPass : kFail);
}
