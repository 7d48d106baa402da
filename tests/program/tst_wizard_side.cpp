#include "frame/Artwork.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/Contrast.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "WizardCommands.h"
#include "tests/support/Suites.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTest>

// The side title of every wizard reads well on the picture under it, at
// the application's font and at a large one, and stays clear of the
// program's mark at the picture's foot.
class TestWizardSide : public QObject {
    Q_OBJECT

private slots:
    void titleReadsOnThePicture_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("large");
        for (const QString& command : wizardCommands()) {
            QTest::addRow("%s, default font", qPrintable(command)) << command << false;
            QTest::addRow("%s, large font", qPrintable(command)) << command << true;
        }
    }
    void titleReadsOnThePicture() {
        QFETCH(QString, command);
        QFETCH(bool, large);
        const testsupport::LargeFont font(large);
        testsupport::RecordingEditor editor;
        editor.wizardPicture = artwork::sidePicture();
        testsupport::ScriptedUi ui;
        QString problem = QStringLiteral("no wizard was opened");
        ui.expectDialog([&](QDialog& wizard) {
            problem = sideProblem(wizard);
            return int(QDialog::Rejected);
        });
        const commands::Registry::Binding* binding = programLaunchers().find(command);
        QVERIFY2(binding, qPrintable(command));
        commands::Context c(editor);
        c.number = binding->number;
        binding->launcher(c);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

private:
    // What keeps the wizard's side title from being read, "" when nothing
    // does: the title must stay clear of the program's mark at the
    // picture's foot, and stand out from everything drawn behind it.
    static QString sideProblem(QDialog& wizard) {
        if (!QTest::qWaitForWindowExposed(&wizard))
            return QStringLiteral("the wizard was never shown");
        auto* panel = wizard.findChild<QFrame*>("Panel1");
        auto* picture = wizard.findChild<QLabel*>("Image1");
        auto* title = wizard.findChild<QLabel*>("Label6");
        if (!panel || !picture || !title || picture->parentWidget() != panel || !picture->isAncestorOf(title))
            return QStringLiteral("the side panel holds no picture with the title over it");

        // Where the picture stands in the panel, and the title's text.
        const QRect drawn = QStyle::alignedRect(picture->layoutDirection(), picture->alignment(),
                                                picture->pixmap().size(), picture->contentsRect())
                                .translated(picture->pos());
        if (drawn.size() != artwork::kSidePictureSize)
            return QStringLiteral("the side picture is missing");
        const QRect text = title->fontMetrics()
                               .boundingRect(title->contentsRect(), int(title->alignment()) | Qt::TextWordWrap,
                                             title->text())
                               .translated(title->mapTo(panel, QPoint(0, 0)));
        if (!panel->rect().contains(text))
            return QStringLiteral("the title reaches out of the panel");
        const QRect logo = artwork::kSideLogo.translated(drawn.topLeft());
        if (text.intersects(logo))
            return QStringLiteral("the title reaches down to %1, the program's mark starts at %2")
                .arg(text.bottom())
                .arg(logo.top());

        // The panel as it is drawn under the title: its ground, then the
        // picture, without the title.
        QImage behind(panel->size(), QImage::Format_ARGB32);
        behind.fill(Qt::black);
        {
            QPainter painter(&behind);
            panel->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            picture->render(&painter, picture->pos(), QRegion(), QWidget::RenderFlags());
        }
        const QColor ink = title->palette().color(title->foregroundRole());
        double least = 21;
        QPoint worst;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                if (const double c = testsupport::contrast(ink, behind.pixelColor(x, y)); c < least) {
                    least = c;
                    worst = {x, y};
                }
        // The least that text of this size needs to be read with ease.
        if (least < 4.5)
            return QStringLiteral("%1 to 1 at %2,%3 (%4 on %5)")
                .arg(least, 0, 'f', 2)
                .arg(worst.x())
                .arg(worst.y())
                .arg(ink.name(), behind.pixelColor(worst).name());
        return QString();
    }
};

OLV_TEST_MAIN(TestWizardSide)
#include "tst_wizard_side.moc"
