#include "platform/Application.h"
#include "tests/support/ScriptedUi.h"

#include <QEvent>
#include <QTest>

#include <stdexcept>

using platform::Application;
using platform::Ui;

namespace {

// Throws from its event handler, as a slot or handler of the programs might.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Unable to write to site.qpj");
        if (e->type() == QEvent::Type(QEvent::User + 1))
            throw 42;
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Application::setExceptionHandler(nullptr); }

    void handlerGetsExceptionsFromEventHandlers() {
        QStringList reported;
        Application::setExceptionHandler([&](const QString& m) { reported << m; });
        Thrower thrower;
        QEvent direct(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &direct);
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
        QCoreApplication::processEvents();
        QCOMPARE(reported, (QStringList{"Unable to write to site.qpj", "An unknown error occurred."}));
    }

    void withoutHandlerAMessageBoxShowsIt() {
        testsupport::ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "Unable to write to site.qpj");
        Thrower thrower;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &e);
        QCOMPARE(ui.asked().first().icon, Ui::Icon::Error);
    }

    void aThrowingHandlerEndsNothing() {
        Application::setExceptionHandler([](const QString&) { throw std::logic_error("handler broke"); });
        QTest::ignoreMessage(QtCriticalMsg, "Error while reporting \"Unable to write to site.qpj\": handler broke");
        Thrower thrower;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &e);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
