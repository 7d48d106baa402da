#pragma once

#include <QColor>
#include <QFlags>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

// The one way the programs ask the user anything: message boxes, input
// boxes, the common file / folder / colour dialogs, the beep and running a
// dialog modally. Code never calls QMessageBox::exec() or QDialog::exec()
// itself, so tests can install a scripted Ui that answers in order.
class Ui {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        YesToAll = 0x10,
        Abort = 0x20,
        Retry = 0x40,
        Ignore = 0x80,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    virtual ~Ui() = default;

    // The installed Ui (a Qt one unless a test installed another).
    static Ui& instance();
    // Installs ui (not owned); nullptr restores the Qt one.
    static void install(Ui* ui);

    // A message box; returns the button pressed, or the cancelling one
    // (Cancel, No, Ok in that order of preference) when it is closed.
    virtual Button messageBox(const QString& caption, const QString& text, Icon icon,
                              Buttons buttons, Button defaultButton = NoButton) = 0;
    // The message box up now that shows the text was (as messageBox was
    // given it) shows now instead, for a question whose matter changed
    // while it is up: the answer holds for the text shown then. A Ui that
    // answers at once has no box up, and nothing to change.
    virtual void updateMessage(const QString& /*was*/, const QString& /*now*/) {}
    // A plain text box titled with the application's name and an OK button.
    virtual void showMessage(const QString& text) = 0;
    // An input box: true with value set on OK, false on Cancel (value is
    // left as it was). password hides what is typed.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value,
                            bool password = false) = 0;
    // Empty text (or list) on Cancel. filter uses Qt's "Desc (*.x);;..." form;
    // see qtFilter() for the "Desc|*.x|..." form the programs keep.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter = nullptr) = 0;
    virtual QStringList openFileNames(const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter = nullptr) = 0;
    // confirmOverwrite false: an existing file is taken without a question
    // (for a file that is added to, not replaced). defaultSuffix, when not
    // empty, is the dialog's default extension: a name typed without one
    // gets that of the chosen filter (defaultSuffixFor).
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter = nullptr, bool confirmOverwrite = true,
                                 const QString& defaultSuffix = QString()) = 0;
    // mayBeNew: the author may also type the name of a folder that does not
    // exist yet, which the caller then makes.
    virtual QString folderName(const QString& caption, const QString& dir, bool mayBeNew = false) = 0;
    // Nothing on Cancel.
    virtual std::optional<QColor> pickColor(const QColor& initial) = 0;
    virtual void beep() = 0;
    // Runs the dialog modally and returns its result (QDialog::Accepted /
    // Rejected, or what done() was given).
    virtual int execDialog(QDialog& dialog) = 0;

    // The parent that dialogs of this Ui should use: the owner in force
    // (below), else the active window. A dialog whose parent stays on top
    // of other windows stays on top too.
    static QWidget* dialogParent();

    // While one lives, the dialogs of every Ui belong to owner, whichever
    // window is active: they show above it, also when it stays on top of
    // the others. A null owner changes nothing.
    class OwnerScope {
    public:
        explicit OwnerScope(QWidget* owner);
        ~OwnerScope();
        OwnerScope(const OwnerScope&) = delete;
        OwnerScope& operator=(const OwnerScope&) = delete;

    private:
        QPointer<QWidget> previous_;
        bool active_ = false;
    };

    // Convenience: the input box whose Cancel returns the default text.
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaultValue);

    // The answer of a message box with these buttons that is closed without
    // a choice: Cancel, No, Ok in that order of preference; no buttons at
    // all means Ok.
    static Button escapeButton(Buttons buttons);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::Buttons)

// The text with invisible word joiners (U+2060) wherever a name in a path
// could be broken at the end of a line, so that wrapping breaks a path only
// after a "/". A path is a run of non-blank characters holding a "/".
QString keepNamesWhole(const QString& text);

// "HTML Files (*.html)|*.html|All Files (*.*)|*.*" -> Qt's
// "HTML Files (*.html);;All Files (*)".
QString qtFilter(const QString& pipeFilter);

// The extension that a save dialog adds to a name typed without one: that
// of the chosen filter's first pattern ("Htm File (*.htm)" -> "htm"), or
// for a filter without one ("All Files (*)") the dialog's default, which
// may be given as a mask ("*.html" -> "html"). None without a default.
QString defaultSuffixFor(const QString& nameFilter, const QString& defaultSuffix);
// path with "." and suffix when its file name holds no "." (and suffix is
// not empty), as the file dialog adds it.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The Qt implementation, installed unless a test installs another. Its boxes
// live as platform/ModalDialog.h says: a window that goes while one is up
// takes it along, and the call returns as if it were cancelled (the
// cancelling button, false, nothing). The caller then checks with a
// WindowWatch before it touches the window again.
class QtUi : public Ui {
public:
    Button messageBox(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                      Button defaultButton) override;
    void updateMessage(const QString& was, const QString& now) override;
    void showMessage(const QString& text) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value,
                    bool password) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter,
                              QString* selectedFilter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter, bool confirmOverwrite, const QString& defaultSuffix) override;
    QString folderName(const QString& caption, const QString& dir, bool mayBeNew = false) override;
    std::optional<QColor> pickColor(const QColor& initial) override;
    void beep() override;
    int execDialog(QDialog& dialog) override;
};

} // namespace platform
