/*
 * Tests the pure text builders of the hyperlink, e-mail link, image and meta tag wizards against
 * exact expected strings, along with their messages for missing entries. Each _data slot fills
 * rows that QTest passes to the slot of the same name. The answer structs are registered with
 * Q_DECLARE_METATYPE so they can be table columns. The link helper fixes the anchor, URL and
 * frame, so hyperlink rows differ only in appearance, kind, text, name and width. No editor or
 * dialog is involved, and the line endings differ by builder: link buttons use "\n" while e-mail
 * buttons and meta tags use CRLF.
 */
#include "htmlwiz/EmailWiz.h"
#include "htmlwiz/ImgWiz.h"
#include "htmlwiz/LinkWiz.h"
#include "htmlwiz/MetaWiz.h"
#include "tests/support/Suites.h"

#include <QTest>

using htmlwiz::EmailAnswers;
using htmlwiz::ImageAnswers;
using htmlwiz::LinkAnswers;
using htmlwiz::MetaAnswers;

Q_DECLARE_METATYPE(LinkAnswers)
Q_DECLARE_METATYPE(EmailAnswers)
Q_DECLARE_METATYPE(ImageAnswers)
Q_DECLARE_METATYPE(MetaAnswers)

namespace {

// The name and width default to empty strings, which the builders omit; anchor "sec", URL
// "page.html" and frame "main" appear in every expected text.
LinkAnswers link(LinkAnswers::Appearance appearance, LinkAnswers::Kind kind, const QString& text,
                 const QString& name = QString(), const QString& width = QString()) {
    LinkAnswers a;
    a.appearance = appearance;
    a.kind = kind;
    a.text = text;
    a.name = name;
    a.width = width;
    a.anchor = QStringLiteral("sec");
    a.url = QStringLiteral("page.html");
    a.frame = QStringLiteral("main");
    return a;
}

} // namespace

// The texts of the hyperlink, e-mail link, image and meta tag wizards.
class TestWizardBuilders : public QObject {
    Q_OBJECT

private slots:
    // Text links write href, then target, then name; an empty anchor still gives "#"; a width is
    // never written for a text link, and blank text counts as text.
    void hyperlink_data() {
        using A = LinkAnswers::Appearance;
        using K = LinkAnswers::Kind;
        QTest::addColumn<LinkAnswers>("answers");
        QTest::addColumn<QString>("text");
        QTest::newRow("text, same-page anchor") << link(A::Text, K::Anchor, "Go") << "<A href=\"#sec\">Go</A>";
        LinkAnswers emptyAnchor = link(A::Text, K::Anchor, "Go");
        emptyAnchor.anchor.clear();
        QTest::newRow("text, empty anchor name") << emptyAnchor << "<A href=\"#\">Go</A>";
        QTest::newRow("text, anchor in another page")
            << link(A::Text, K::AnchorInPage, "Go") << "<A href=\"page.html#sec\">Go</A>";
        QTest::newRow("text, anchor in another frame")
            << link(A::Text, K::AnchorInFrame, "Go") << "<A href=\"page.html#sec\" target=\"main\">Go</A>";
        QTest::newRow("text, another page, named: href, then name")
            << link(A::Text, K::Page, "Go", "n") << "<A href=\"page.html\" name=\"n\">Go</A>";
        QTest::newRow("text, page in a frame, named: href, target, name")
            << link(A::Text, K::PageInFrame, "Go", "n") << "<A href=\"page.html\" target=\"main\" name=\"n\">Go</A>";
        QTest::newRow("text link never writes a width")
            << link(A::Text, K::Page, "Go", "", "80") << "<A href=\"page.html\">Go</A>";
        QTest::newRow("blank text is text") << link(A::Text, K::Anchor, "  ") << "<A href=\"#sec\">  </A>";
        // Buttons wrap an INPUT in a FORM, write name, width and value in that order, and use
        // parent.main.location.href for frame kinds, so the frame name ends up inside the script.
        QTest::newRow("button, same-page anchor, value only")
            << link(A::Button, K::Anchor, "Go")
            << "<FORM>\n    <INPUT type=\"button\" onClick=\"location.href='#sec'\" value=\"Go\">\n</FORM>\n";
        QTest::newRow("button, named and sized: name, width, value")
            << link(A::Button, K::Page, "Go", "n", "80")
            << "<FORM>\n    <INPUT type=\"button\" onClick=\"location.href='page.html'\" name=\"n\" width=\"80\" "
               "value=\"Go\">\n</FORM>\n";
        QTest::newRow("button, anchor in another page")
            << link(A::Button, K::AnchorInPage, "Go")
            << "<FORM>\n    <INPUT type=\"button\" onClick=\"location.href='page.html#sec'\" value=\"Go\">\n</FORM>\n";
        QTest::newRow("button, page in a frame")
            << link(A::Button, K::PageInFrame, "Go")
            << "<FORM>\n    <INPUT type=\"button\" onClick=\"parent.main.location.href='page.html'\" "
               "value=\"Go\">\n</FORM>\n";
        QTest::newRow("button, anchor in another frame")
            << link(A::Button, K::AnchorInFrame, "Go")
            << "<FORM>\n    <INPUT type=\"button\" onClick=\"parent.main.location.href='page.html#sec'\" "
               "value=\"Go\">\n</FORM>\n";
    }
    // Every row first asserts that missingLinkText returns an empty string, so each row's text
    // must be non-empty; the "  " row shows that whitespace is enough.
    void hyperlink() {
        QFETCH(LinkAnswers, answers);
        QFETCH(QString, text);
        QCOMPARE(htmlwiz::missingLinkText(answers), QString());
        QCOMPARE(htmlwiz::buildLink(answers), text);
    }

    // With default answers the text is empty, and the message depends only on the appearance; both
    // strings are compared verbatim, so any change to their wording breaks this test.
    void hyperlinkWithoutText() {
        LinkAnswers a;
        QCOMPARE(htmlwiz::missingLinkText(a), "You for got to supply text for the link!");
        a.appearance = LinkAnswers::Appearance::Button;
        QCOMPARE(htmlwiz::missingLinkText(a), "You forgot to supply text for the buttons face");
    }

    // In these initialisers the fourth and fifth values are the image width and height and the
    // sixth is the button width, as the expected texts show; a text link ignores all three.
    void email_data() {
        using T = EmailAnswers::Type;
        QTest::addColumn<EmailAnswers>("answers");
        QTest::addColumn<QString>("text");
        QTest::newRow("text, no address") << EmailAnswers{T::Text, "Mail me", "", "", "", ""}
                                          << "<A href=\"mailto:\">Mail me</A>";
        QTest::newRow("text, sizes ignored") << EmailAnswers{T::Text, "Mail me", "a@b.example", "1", "2", "3"}
                                             << "<A href=\"mailto:a@b.example\">Mail me</A>";
        // An image link always writes width and height, even when they are empty.
        QTest::newRow("image without sizes: both written empty")
            << EmailAnswers{T::Image, "me.gif", "a@b.example", "", "", ""}
            << "<A href=\"mailto:a@b.example\"><IMG src=\"me.gif\" width=\"\" height=\"\"></A>";
        QTest::newRow("image with sizes") << EmailAnswers{T::Image, "images/me.gif", "a@b.example", "88", "31", ""}
                                          << "<A href=\"mailto:a@b.example\"><IMG src=\"images/me.gif\" width=\"88\" "
                                             "height=\"31\"></A>";
        // A button writes value before width, the reverse of the hyperlink builder, and omits
        // width when it is empty.
        QTest::newRow("button without width: value, then >")
            << EmailAnswers{T::Button, "Write", "a@b.example", "", "", ""}
            << "<FORM>\r\n    <INPUT type=\"button\" onClick=\"location.href='mailto:a@b.example'\" "
               "value=\"Write\">\r\n</FORM>\r\n";
        QTest::newRow("button with width: value before width")
            << EmailAnswers{T::Button, "Write", "a@b.example", "", "", "90"}
            << "<FORM>\r\n    <INPUT type=\"button\" onClick=\"location.href='mailto:a@b.example'\" "
               "value=\"Write\" width=\"90\">\r\n</FORM>\r\n";
    }
    // Each row also asserts that no entry is reported missing, so every row has a non-empty text
    // or image.
    void email() {
        QFETCH(EmailAnswers, answers);
        QFETCH(QString, text);
        QCOMPARE(htmlwiz::missingEmailEntry(answers), QString());
        QCOMPARE(htmlwiz::buildEmailLink(answers), text);
    }

    // The type is carried as an int column and cast back in emailMissing, which avoids registering
    // the enum as a metatype.
    void emailMissing_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << int(EmailAnswers::Type::Text) << "You forgot to enter the text for the link!";
        QTest::newRow("image") << int(EmailAnswers::Type::Image) << "You forgot to select an image for the link!";
        QTest::newRow("button") << int(EmailAnswers::Type::Button) << "You forgot to enter the text for the buttons face!";
    }
    // The address is set and the text is left empty, so each message names only the entry for its
    // type.
    void emailMissing() {
        QFETCH(int, type);
        QFETCH(QString, message);
        EmailAnswers a;
        a.type = EmailAnswers::Type(type);
        a.email = "a@b.example";
        QCOMPARE(htmlwiz::missingEmailEntry(a), message);
    }

    // The picked row shows that an untouched border is written as border="0"; clearing it drops
    // the attribute, while empty width and height are still written.
    void image_data() {
        using T = ImageAnswers::Type;
        QTest::addColumn<ImageAnswers>("answers");
        QTest::addColumn<QString>("text");
        ImageAnswers picked;
        picked.image = "images/logo.gif";
        picked.width = "88";
        picked.height = "31";
        QTest::newRow("defaults after a pick: border 0, no link")
            << picked << "<IMG src=\"images/logo.gif\" width=\"88\" height=\"31\" border=\"0\">";
        ImageAnswers bare;
        bare.image = "a.gif";
        QTest::newRow("no sizes: written empty") << bare << "<IMG src=\"a.gif\" width=\"\" height=\"\" border=\"0\">";
        ImageAnswers noBorder = bare;
        noBorder.border.clear();
        QTest::newRow("emptied border box: no border") << noBorder << "<IMG src=\"a.gif\" width=\"\" height=\"\">";
        // A free-typed alignment is written as given, a plain link ignores the frame, and the
        // order is src, width, height, border, align, hspace, vspace, alt.
        ImageAnswers all = picked;
        all.type = T::Link;
        all.url = "page.html";
        all.frame = "ignored";
        all.border = "2";
        all.align = "center of it"; // typed, not one of the items
        all.hspace = "3";
        all.vspace = "4";
        all.alt = "Logo";
        QTest::newRow("link, every attribute in order")
            << all
            << "<A href=\"page.html\"><IMG src=\"images/logo.gif\" width=\"88\" height=\"31\" border=\"2\" "
               "align=\"center of it\" hspace=\"3\" vspace=\"4\" alt=\"Logo\"></A>";
        ImageAnswers framed = picked;
        framed.type = T::FrameLink;
        framed.url = "page.html";
        framed.frame = "main";
        QTest::newRow("link to another frame: target after href")
            << framed
            << "<A href=\"page.html\" target=\"main\"><IMG src=\"images/logo.gif\" width=\"88\" height=\"31\" "
               "border=\"0\"></A>";
        // The default type is a plain image, which writes no link even when a URL is filled in.
        ImageAnswers simple = picked;
        simple.url = "typed.html";
        QTest::newRow("simple image: the URL is not written")
            << simple << "<IMG src=\"images/logo.gif\" width=\"88\" height=\"31\" border=\"0\">";
    }
    void image() {
        QFETCH(ImageAnswers, answers);
        QFETCH(QString, text);
        QCOMPARE(htmlwiz::buildImageTag(answers), text);
    }

    // Default answers produce an empty string, so each tag is optional.
    void meta_data() {
        QTest::addColumn<MetaAnswers>("answers");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing wanted") << MetaAnswers{} << "";
        MetaAnswers refresh;
        refresh.refresh = MetaAnswers::Refresh{"5", "next.html"};
        QTest::newRow("refresh: delay and URL joined by a comma")
            << refresh << "<META http-equiv=\"Refresh\" content=\"5,next.html\">\r\n";
        // Setting keywords to a null QString still produces the tag, so whether a field is set,
        // not its content, decides whether a tag is written.
        MetaAnswers empty;
        empty.keywords = QString();
        QTest::newRow("wanted with an empty box") << empty << "<META name=\"Keywords\" content=\"\">\r\n";
        // The output order is Expires, Keywords, Refresh, Description, Author, whatever the order
        // of assignment; the CRLF inside the description is copied into the content unchanged.
        MetaAnswers all;
        all.author = "Ann";
        all.description = "Two\r\nlines";
        all.refresh = MetaAnswers::Refresh{"0", "a.html"};
        all.keywords = "shop,tea";
        all.expires = "Mon, 19 July 1999 12:00:00 GMT";
        QTest::newRow("all five, in their order")
            << all
            << "<META http-equiv=\"Expires\" content=\"Mon, 19 July 1999 12:00:00 GMT\">\r\n"
               "<META name=\"Keywords\" content=\"shop,tea\">\r\n"
               "<META http-equiv=\"Refresh\" content=\"0,a.html\">\r\n"
               "<META name=\"Description\" content=\"Two\r\nlines\">\r\n"
               "<META name=\"Author\" content=\"Ann\">\r\n";
    }
    // Each tag ends with CRLF, so the expected text for several tags is a plain concatenation.
    void meta() {
        QFETCH(MetaAnswers, answers);
        QFETCH(QString, text);
        QCOMPARE(htmlwiz::buildMetaTags(answers), text);
    }
};

OLV_TEST_MAIN(TestWizardBuilders)
#include "tst_wizard_builders.moc"
