/*
 * Loads the markup that the wizard builder functions produce into headless Chromium and counts CSS
 * selector matches in the parsed DOM. cases() builds each page together with its selector counts.
 * The test slot writes all pages into one index.html as iframe srcdoc attributes, with their
 * selectors as JSON, and a load handler counts every selector in every frame and stores the counts
 * on the body. The dumped DOM is then searched for that attribute, decoded and compared case by
 * case. Chromium must be on the PATH.
 */
#include "htmlwiz/Anchor.h"
#include "htmlwiz/EmailWiz.h"
#include "htmlwiz/Font.h"
#include "htmlwiz/FormFields.h"
#include "htmlwiz/FormWiz.h"
#include "htmlwiz/FrameWiz.h"
#include "htmlwiz/HorzRule.h"
#include "htmlwiz/ImgWiz.h"
#include "htmlwiz/LinkWiz.h"
#include "htmlwiz/List.h"
#include "htmlwiz/MetaWiz.h"
#include "htmlwiz/RowCellAtt.h"
#include "htmlwiz/TableWiz.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A page holding what a dialog wrote, and what a browser must find in it:
// how many elements each selector matches.
struct Case {
    // Label used in failure messages.
    QString name;
    // A whole HTML document, written verbatim into an iframe's srcdoc.
    QString page;
    // Pairs of selector and expected match count; their order is the order in which the browser
    // reports counts.
    QList<QPair<QString, int>> expected;
};

// Wraps a fragment in a minimal document with a title, using CRLF line ends like the builders.
QString inBody(const QString& html) {
    return QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>Test</TITLE>\r\n</HEAD>\r\n<BODY>\r\n") + html
           + QStringLiteral("\r\n</BODY>\r\n</HTML>\r\n");
}

// Escapes text for a double-quoted attribute. & goes first so that the & of each new &quot; is not
// escaped again; for example, a"b&c becomes a&quot;b&amp;c.
QString attribute(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

QList<Case> cases() {
    using htmlwiz::LinkAnswers;
    QList<Case> all;

    // One LinkAnswers is reused, so each later case inherits text, url, frame and name from the
    // first and changes only kind or appearance.
    LinkAnswers link;
    link.text = "Go";
    link.anchor = "sec";
    link.url = "page.html";
    link.frame = "main";
    link.name = "n";
    link.kind = LinkAnswers::Kind::PageInFrame;
    all << Case{"text link to a page in a frame", inBody(htmlwiz::buildLink(link)),
                {{"a[href=\"page.html\"][target=\"main\"][name=\"n\"]", 1}}};
    // AnchorInPage joins url and anchor as page.html#sec and writes no target.
    link.kind = LinkAnswers::Kind::AnchorInPage;
    all << Case{"text link to an anchor in a page", inBody(htmlwiz::buildLink(link)),
                {{"a[href=\"page.html#sec\"]:not([target])", 1}}};
    // As a button, the link becomes an input inside a form whose onclick sets the named frame's
    // location.
    link.appearance = LinkAnswers::Appearance::Button;
    link.width = "80";
    link.kind = LinkAnswers::Kind::AnchorInFrame;
    all << Case{"button link with LF line ends", inBody(htmlwiz::buildLink(link)),
                {{"form > input[type=\"button\"][onclick=\"parent.main.location.href='page.html#sec'\"][name=\"n\"][width=\"80\"][value=\"Go\"]", 1},
                 {"form", 1}}};

    using htmlwiz::EmailAnswers;
    // Positional answers: type, text or image, address, and for the button a width of 90. The
    // image row checks that an empty width and height are still written as empty attributes.
    all << Case{"e-mail text link",
                inBody(htmlwiz::buildEmailLink({EmailAnswers::Type::Text, "Write", "a@b.example", "", "", ""})),
                {{"a[href=\"mailto:a@b.example\"]", 1}}};
    all << Case{"e-mail image link",
                inBody(htmlwiz::buildEmailLink({EmailAnswers::Type::Image, "me.gif", "a@b.example", "", "", ""})),
                {{"a[href=\"mailto:a@b.example\"] > img[src=\"me.gif\"][width=\"\"][height=\"\"]", 1}}};
    all << Case{"e-mail button link",
                inBody(htmlwiz::buildEmailLink({EmailAnswers::Type::Button, "Write", "a@b.example", "", "", "90"})),
                {{"form > input[type=\"button\"][onclick=\"location.href='mailto:a@b.example'\"][value=\"Write\"][width=\"90\"]", 1}}};

    htmlwiz::ImageAnswers image;
    image.type = htmlwiz::ImageAnswers::Type::FrameLink;
    image.image = "images/logo.gif";
    image.width = "88";
    image.height = "31";
    image.url = "page.html";
    image.frame = "main";
    // Quotes in alt must not break the tag: the browser still has to find a single img with its
    // src, size and border.
    image.alt = "Logo \"quoted\"";
    all << Case{"image link to another frame", inBody(htmlwiz::buildImageTag(image)),
                {{"a[href=\"page.html\"][target=\"main\"] > img[src=\"images/logo.gif\"][width=\"88\"][height=\"31\"][border=\"0\"]", 1},
                 {"img", 1}}};

    // Five meta tags placed before TITLE. The sibling selector checks both their count and that
    // they come before the title. The description carries a CRLF inside its value.
    htmlwiz::MetaAnswers meta;
    meta.expires = "Mon, 19 July 1999 12:00:00 GMT";
    meta.keywords = "shop,tea";
    meta.refresh = htmlwiz::MetaAnswers::Refresh{"3600", "next.html"};
    meta.description = "Tea\r\nand cakes";
    meta.author = "Ann";
    all << Case{"the five meta tags before the title",
                "<HTML>\r\n<HEAD>\r\n" + htmlwiz::buildMetaTags(meta) + "<TITLE>Test</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n",
                {{"head > meta", 5},
                 {"head > meta + meta + meta + meta + meta + title", 1},
                 {"meta[http-equiv=\"Refresh\"][content=\"3600,next.html\"]", 1},
                 {"meta[name=\"Keywords\"][content=\"shop,tea\"]", 1}}};

    // buildRule({}) gives the defaults with neither noshade nor size; the second rule sets all
    // four positional fields.
    all << Case{"rules", inBody(htmlwiz::buildRule({}) + htmlwiz::buildRule({"left", "3", true, "50%"})),
                {{"hr[align=\"center\"][width=\"100%\"]:not([noshade]):not([size])", 1},
                 {"hr[align=\"left\"][size=\"3\"][noshade][width=\"50%\"]", 1}}};
    // buildFontTag makes only the opening tag, so the case closes it; the face gains ,Arial after
    // it.
    all << Case{"font tag around a word",
                inBody(htmlwiz::buildFontTag({"Courier", "#00FF00", "+2"}) + "word</FONT>"),
                {{"font[face=\"Courier,Arial\"][color=\"#00FF00\"][size=\"+2\"]", 1}}};
    // The empty item is dropped, leaving three li elements under an ol with start 5 and type i.
    all << Case{"ordered list",
                inBody(htmlwiz::buildList(htmlwiz::buildListTags({true, "5", "i"}), {"one", "", "two", "three"})),
                {{"ol[start=\"5\"][type=\"i\"] > li", 3}}};
    all << Case{"anchor", inBody(htmlwiz::buildAnchor("top", "Top")), {{"a[name=\"top\"]", 1}}};

    // The top half is split 30/70 inside a 75/25 row set, and every source is about:blank so
    // nothing loads. resizable off puts noresize on each frame. The page has no BODY, and the
    // count of 0 for body confirms that the browser built a frameset document.
    htmlwiz::FrameSetAnswers frames;
    frames.percent = 75;
    frames.first = {true, 30};
    for (size_t k = 0; k < 4; ++k)
        frames.frames[k] = {QStringLiteral("f%1").arg(k + 1), QStringLiteral("about:blank")};
    frames.resizable = false;
    all << Case{"frame set with its top half split",
                "<HTML>\r\n<HEAD>\r\n<TITLE>Test</TITLE>\r\n</HEAD>\r\n" + htmlwiz::buildFrameSet(frames) + "</HTML>\r\n",
                {{"html > frameset[rows=\"75%,25%\"] > frameset[cols=\"30%,70%\"] > frame[noresize]", 2},
                 {"html > frameset > frame[name=\"f3\"][scrolling=\"auto\"][frameborder=\"1\"]", 1},
                 {"frame", 3},
                 {"html > frameset > noframes", 1},
                 {"body", 0}}};

    // Three columns by two rows give six td. The second row is centred and the first cell gets
    // colspan 2, which the count shows adds no cells and removes none.
    htmlwiz::TableAnswers table;
    table.columns = 3;
    table.rows = 2;
    table.attributes = {{"border", "1"}, {"cellpadding", "2"}};
    table.caption = "Prices";
    table.rowTags[1] = htmlwiz::buildRowTag({{"align", "center"}});
    table.cellTags[{0, 0}] = htmlwiz::buildCellTag({{"colspan", "2"}, {"bgcolor", "#FFCC00"}});
    all << Case{"table with a caption, a centred row and a wide cell", inBody(htmlwiz::buildTable(table)),
                {{"table[border=\"1\"][cellpadding=\"2\"] > caption", 1},
                 {"table tr", 2},
                 {"td", 6},
                 {"tr[align=\"center\"] > td", 3},
                 {"tr:first-child > td[colspan=\"2\"][bgcolor=\"#FFCC00\"]:first-child", 1}}};

    using Shape = htmlwiz::FieldAnswers::Shape;
    // One of each field shape; the check box's checked attribute has no value, so it is written
    // bare.
    htmlwiz::FieldAnswers select;
    select.shape = Shape::Select;
    select.attributes = {{"name", "size"}};
    select.options = {htmlwiz::buildOption("s", "Small", false), htmlwiz::buildOption("l", "Large", true)};
    htmlwiz::FieldAnswers area;
    area.shape = Shape::TextArea;
    area.attributes = {{"name", "note"}, {"rows", "3"}};
    area.content = "Hello";
    htmlwiz::FieldAnswers box;
    box.shape = Shape::CheckBox;
    box.type = "checkbox";
    box.attributes = {{"name", "news"}, {"checked", std::nullopt}};
    box.content = "Send news";
    htmlwiz::FieldAnswers text;
    text.type = "text";
    text.attributes = {{"name", "who"}, {"size", "20"}};
    htmlwiz::FormAnswers form;
    form.name = "order";
    form.mailto = true;
    form.action = "me@example.com";
    // The trailing empty field string adds no element, as the count of four form children
    // confirms. mailto puts mailto: before the action, and the form posts.
    form.fields = {htmlwiz::buildField(text), htmlwiz::buildField(select), htmlwiz::buildField(area),
                   htmlwiz::buildField(box), QString()};
    all << Case{"form with a text field, a select, a text area and a check box", inBody(htmlwiz::buildForm(form)),
                {{"form[name=\"order\"][action=\"mailto:me@example.com\"][method=\"POST\"] > input[type=\"text\"][name=\"who\"]", 1},
                 {"form > select[name=\"size\"] > option", 2},
                 {"option[value=\"l\"][selected]", 1},
                 {"form > textarea[name=\"note\"][rows=\"3\"]", 1},
                 {"form > input[type=\"checkbox\"][checked]", 1},
                 {"form > *", 4}}};
    return all;
}

} // namespace

// The pages the dialogs write, as a browser reads them: every case in one
// run of a headless Chromium, each page in a frame of its own, counted
// through its DOM.
class TestPagesInBrowser : public QObject {
    Q_OBJECT

private slots:
    void pagesShowWhatTheDialogsWrote() {
        // findExecutable searches the PATH.
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        const QList<Case> all = cases();
        QString index = "<!DOCTYPE html>\n<html><body>\n";
        for (const Case& c : all) {
            QJsonArray selectors;
            // Only the selectors go into the page; the expected counts stay here for comparison.
            for (const auto& [selector, count] : c.expected)
                selectors.append(selector);
            // Both the page and its JSON selectors are escaped with attribute() so they survive
            // inside double-quoted attributes.
            index += "<iframe srcdoc=\"" + attribute(c.page) + "\" data-checks=\""
                     + attribute(QString::fromUtf8(QJsonDocument(selectors).toJson(QJsonDocument::Compact)))
                     + "\"></iframe>\n";
        }
        // Runs after the window's load event, so the srcdoc frames have loaded. A frame without a
        // contentDocument reports -1 for each selector. The counts go into a body attribute
        // because that is what the DOM dump shows.
        index += "<script>\nwindow.addEventListener('load', function () {\n"
                 "  var counts = [];\n"
                 "  document.querySelectorAll('iframe').forEach(function (f) {\n"
                 "    var doc = f.contentDocument;\n"
                 "    counts.push(JSON.parse(f.dataset.checks).map(function (s) {\n"
                 "      return doc ? doc.querySelectorAll(s).length : -1; }));\n"
                 "  });\n"
                 "  document.body.setAttribute('data-counts', JSON.stringify(counts));\n"
                 "});\n</script>\n</body></html>\n";
        // The temporary directory, and the profile inside it, are removed when dir goes out of
        // scope.
        QTemporaryDir dir;
        testsupport::writeFile(dir.filePath("index.html"), index.toUtf8());
        // writeFile reports failure through the test; stopping here avoids running the browser on
        // a missing file.
        if (QTest::currentTestFailed())
            return;

        const QString dom = QString::fromUtf8(testsupport::dumpDom(chromium, dir.filePath("index.html"),
                                                                   dir.filePath("profile"),
                                                                   {"--allow-file-access-from-files"}));
        // The serialised DOM escapes the JSON's quotes inside the attribute, so they are undone:
        // &quot; first, then &amp;, the reverse of attribute().
        const QRegularExpressionMatch m = QRegularExpression("data-counts=\"([^\"]*)\"").match(dom);
        QVERIFY2(m.hasMatch(), qPrintable(dom.left(2000)));
        const QString json = m.captured(1).replace("&quot;", "\"").replace("&amp;", "&");
        const QJsonArray counts = QJsonDocument::fromJson(json.toUtf8()).array();
        // One count array per iframe in document order, which matches the order of the cases.
        QCOMPARE(counts.size(), all.size());
        // Each count is compared separately, and a mismatch names the case, the selector and the
        // count found.
        for (qsizetype i = 0; i < all.size(); ++i)
            for (qsizetype k = 0; k < all[i].expected.size(); ++k)
                QVERIFY2(counts[i].toArray()[k].toInt() == all[i].expected[k].second,
                         qPrintable(QStringLiteral("%1: %2 matched %3 times")
                                        .arg(all[i].name, all[i].expected[k].first)
                                        .arg(counts[i].toArray()[k].toInt())));
    }
};

OLV_TEST_MAIN(TestPagesInBrowser)
#include "tst_pages_in_browser.moc"
