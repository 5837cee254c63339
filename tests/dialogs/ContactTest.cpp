// The contact dialog: which rows show for an aboutInfo, their texts, and the
// address each click opens.
#include "DialogsTestSupport.h"

#include "module/common/widgets/contactus/contactusWidget.h"

using namespace dialogstest;

// The four rows are widget_5 (e-mail), widget_6 (www), widget_9 (mp) and widget_10 (qun). The
// e-mail row shows in every case, even with an empty value. The www and mp rows show only with a
// non-empty value. The qun row hides for a number 0 or an empty value, but shows for the string
// "0". Only the www and qun values open an address when clicked, and qun opens qunurl only when
// qunurl is non-empty.
TEST_F(DialogsTest, ContactRowsTextsAndClicksFollowAboutInfo)
{
    const Json none;  // no aboutInfo section at all
    const struct {
        const char *what;
        Json about;
        QStringList rows;   // visible rows
        QStringList texts;  // their values
        QStringList opened; // by a click on each value, in row order
    } cases[] = {
        {"all set",
         {{"email", "help@kora.example"}, {"www", "https://www.kora.example"}, {"mp", "柯拉AI"},
          {"qun", "66668888"}, {"qunurl", "https://qun.kora.example/join"}},
         {"widget_5", "widget_6", "widget_9", "widget_10"},
         {"help@kora.example", "https://www.kora.example", "柯拉AI", "66668888"},
         {"https://www.kora.example", "https://qun.kora.example/join"}},
        {"all empty", {{"email", ""}, {"www", ""}, {"mp", ""}, {"qun", ""}, {"qunurl", ""}}, {"widget_5"}, {""}, {}},
        {"qun 0 hides the row", {{"email", "a@b.cn"}, {"qun", 0}, {"qunurl", "https://q.example"}}, {"widget_5"},
         {"a@b.cn"}, {}},
        {"qun \"0\" shows", {{"email", "a@b.cn"}, {"qun", "0"}, {"qunurl", "https://q.example"}},
         {"widget_5", "widget_10"}, {"a@b.cn", "0"}, {"https://q.example"}},
        {"qun as a number", {{"email", "a@b.cn"}, {"qun", 12345}, {"qunurl", "https://q.example"}},
         {"widget_5", "widget_10"}, {"a@b.cn", "12345"}, {"https://q.example"}},
        {"keys missing", Json::object(), {"widget_5"}, {""}, {}},
        {"section missing", none, {"widget_5"}, {""}, {}},
        {"null e-mail", {{"email", nullptr}, {"mp", "号"}}, {"widget_5", "widget_9"}, {"", "号"}, {}},
        {"qun without qunurl", {{"email", "a@b.cn"}, {"qun", 123}}, {"widget_5", "widget_10"}, {"a@b.cn", "123"}, {}},
        {"empty qunurl", {{"email", "a@b.cn"}, {"qun", 123}, {"qunurl", ""}}, {"widget_5", "widget_10"},
         {"a@b.cn", "123"}, {}},
    };
    // Matched by index with the value labels in `values`.
    const QStringList rowNames = {"widget_5", "widget_6", "widget_9", "widget_10"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh start-up data. A null `about` removes the aboutInfo section
        // entirely.
        Json data = api->startupData();
        if (c.about.is_null())
            data.erase("aboutInfo");
        else
            data["aboutInfo"] = c.about;
        // The form reads app_data when it is built, so the data is set before the form is
        // constructed.
        KoraGlobals.app_data = data;
        // Clears earlier cases' addresses so only this case's clicks are compared.
        urls.opened.clear();

        contactus::ContactusUI form;
        const QList<fluent::HyperlinkLabel *> values = {form.HyperlinkLabel, form.HyperlinkLabel_2,
                                                        form.HyperlinkLabel_5, form.HyperlinkLabel_6};
        QStringList rows;
        QStringList texts;
        for (int i = 0; i < rowNames.size(); ++i) {
            // Hidden rows are skipped both when reading texts and when clicking.
            if (form.findChild<QWidget *>(rowNames[i])->isHidden())
                continue;
            rows << rowNames[i];
            texts << values[i]->text();
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(texts, c.texts);
        for (int i = 0; i < rowNames.size(); ++i)
            if (!form.findChild<QWidget *>(rowNames[i])->isHidden())
                values[i]->click();
        EXPECT_EQ(urls.opened, c.opened);
    }
}

// Values show exactly as given: every "&" is drawn, none becomes an Alt
// shortcut, and a click still opens the address unchanged.
TEST_F(DialogsTest, ContactValuesKeepEveryAmpersand)
{
    const QString www = QStringLiteral("https://www.kora.example/join?a=1&b=2");
    Json data = api->startupData();
    data["aboutInfo"] = {{"email", "sales&help@kora.example"}, {"www", www.toStdString()}, {"mp", "柯拉&&AI"},
                         {"qun", "12&34"}, {"qunurl", "https://qun.kora.example/?x=1&y=2"}};
    KoraGlobals.app_data = data;
    contactus::ContactusUI form;
    form.show();
    // Waits until the form is exposed, so the labels have their real sizes and fonts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const struct {
        fluent::HyperlinkLabel *label;
        QString shown;
    } values[] = {{form.HyperlinkLabel, QStringLiteral("sales&help@kora.example")},
                  {form.HyperlinkLabel_2, www},
                  {form.HyperlinkLabel_5, QStringLiteral("柯拉&&AI")},
                  {form.HyperlinkLabel_6, QStringLiteral("12&34")}};
    for (const auto &v : values) {
        SCOPED_TRACE(v.shown.toStdString());
        EXPECT_EQ(v.label->text(), v.shown);
        EXPECT_TRUE(v.label->shortcut().isEmpty()) << v.label->shortcut().toString().toStdString();
        // The label's picture is the plain text in its font and colour.
        const QImage shown = testenv::drawnOver(v.label, Qt::white);
        // The expected picture is the plain text drawn with the label's font and colour,
        // left-aligned and vertically centred on white.
        QImage expected(v.label->size(), QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(v.label->font());
        painter.setPen(v.label->textColor());
        painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignVCenter, v.shown);
        painter.end();
        EXPECT_TRUE(shown == expected) << "the label's picture is not the plain text";
        // The size hint is wide enough for the whole text, ampersands included.
        EXPECT_GE(v.label->sizeHint().width(), QFontMetrics(v.label->font()).horizontalAdvance(v.shown));
    }
    testenv::savePicture(testenv::drawnOver(&form, Qt::white), QStringLiteral("dialogs"),
                         QStringLiteral("contact-ampersands"));
    form.HyperlinkLabel_2->click();
    // The www address keeps its "&" when opened.
    EXPECT_EQ(urls.opened, QStringList{www});
}
