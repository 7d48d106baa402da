#pragma once

#include "frame/LaterPart.h"
#include "services/ImagePickerResults.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

class FolderFiles;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QPushButton;
class QSplitter;
class QStatusBar;
class ShellFolderTree;

// The picker's logic, kept apart from the widget so it can be driven alone.
namespace imagepicker {

// The frame the preview is drawn in.
inline constexpr QSize kPanelSize{428, 342};

// Where a picture of the given natural size is shown inside the panel. A
// picture that fits keeps its size and is centred (each half rounded down);
// a larger one is scaled by the smaller of the two ratios, so it never
// overflows the panel, and centred. Empty for an empty picture.
QRect previewGeometry(QSize picture, QSize panel = kPanelSize);

// A picture file whose header has been read.
struct PictureFile {
    QString path;
    QByteArray format; // by the file's extension: "jpeg", "gif", "bmp" or "ico"
    QSize size;        // the picture's own size, from its header
};

// Reads a picture file's header, as far as it goes, choosing the decoder by
// the file's extension: JPEG through the platform's libjpeg decoder, GIF,
// BMP and ICO through Qt's readers. False for a file that is not a picture
// of its kind, as its header shows.
bool openPicture(const QString& path, PictureFile& file);
// Reads the file and decodes the picture at the size shown, on any thread;
// a JPEG at a reduced size that still covers the panel, ending early once
// stop is set. False when it cannot be decoded.
bool decodePicture(const PictureFile& file, QSize shown, QImage& picture,
                   const std::atomic<bool>* stop = nullptr);

// Decodes pictures on threads of their own, so that the window never waits
// for one, however long it takes. Only the newest counts: one still being
// decoded when another starts, or when stop() is called, is told to end, and
// what it gives is dropped.
class PictureDecoding : public QObject {
public:
    // done gets the newest picture on this object's thread, or a null image
    // when it could not be decoded.
    explicit PictureDecoding(std::function<void(const QImage&)> done);
    ~PictureDecoding() override; // ends every decoding and waits for it
    void start(PictureFile file, QSize shown);
    void stop();
    // Whether a picture is still to come.
    bool pending() const { return pending_; }

private:
    struct Job;
    void finished(quint64 id, const QImage& picture);

    std::function<void(const QImage&)> done_;
    std::map<quint64, std::unique_ptr<Job>> jobs_;
    quint64 newest_ = 0;
    bool pending_ = false;
};

// The boxes as they stand when OK is pressed.
struct OkInput {
    QString folder; // folder selected in the tree
    QString name;   // text of the name box
    QString width;
    QString height;
    bool projectOpen = false;
};

// After OK. An empty name box counts as Cancel: no folder passes for a file.
Results afterOk(const Results& before, const OkInput& input);
// After Cancel, Esc or the close box: the size texts of the last OK stay.
Results afterCancel(const Results& before);

} // namespace imagepicker

// The picker's name box. A name too long for the box shows elided in the
// middle, both ends in view, while the box is not being edited.
class TNameBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // The text as the box shows it while not being edited.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};

// The one image previewer and picker of the program, created at start-up and
// shown modally again and again. Callers show it through platform::Ui and
// then read ImageRef, ImagePath, ImageHeight and ImageWidth; ImagePath is
// empty unless the author pressed OK with a file name.
class TImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TImageForm(QWidget* parent = nullptr);
    ~TImageForm() override;

    QString ImageRef;
    QString ImagePath;
    QString ImageHeight;
    QString ImageWidth;
    // 1 while shown as a plain preview (no "LastImage" loaded at showing).
    quint8 ViewOnly = 0;

    // Tells whether a project is open: returns the open project file's path,
    // empty for none. Set by the main window.
    std::function<QString()> projectFile;

    // Shows the file's name and size in the boxes at once and the picture in
    // the preview once it is decoded, off the window's thread; a missing or
    // unreadable file gives the "File Error" message, and the boxes keep
    // their values.
    void LoadImageA(const QString& path);
    // Whether a picture is still being decoded for the preview.
    bool pictureComing() const { return decoding_.pending(); }
    // Selects folder in the folder tree, so the file list shows its files.
    void SelectFolder(const QString& folder);
    // The folder selected in the folder tree.
    QString SelectedFolder() const;
    // Preview-only showing of one image file, for the explorer and the
    // project tree.
    void ShowPreview(const QString& path);

public slots:
    void reject() override;

private slots:
    void ButtonOKClick();
    void ButtonHelpClick();
    void Filter1Change();
    void File1Click();
    void Dir1Change();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void openAtHome();
    bool showPicture(const QString& path);
    void pictureDecoded(const QImage& picture);
    void fileError();
    void highlightInList(const QString& path);
    void clearPreview();
    imagepicker::Results results() const;
    void setResults(const imagepicker::Results& r);

    QComboBox* Filter1;
    TNameBox* Editname;
    QLineEdit* Editwidth;
    QLineEdit* Editheight;
    QSplitter* PTSplitter1;
    ShellFolderTree* Dir1;
    QListView* File1;
    FolderFiles* files_;
    QFrame* Panel1;
    QLabel* Image1;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QPushButton* ButtonHelp;
    QStatusBar* Stat1;
    QLabel* statPath_;
    QLabel* statSize_;
    // What the boxes and the status bar showed before the picture being
    // decoded: they show it again should its decoding fail.
    struct Shown {
        QString name, width, height, path, size;
    };
    Shown shown() const;
    void setShown(const Shown& shown);
    Shown beforePicture_;
    imagepicker::PictureDecoding decoding_{[this](const QImage& picture) { pictureDecoded(picture); }};
    bool okWhenDecoded_ = false; // OK was pressed while the picture came
    bool atHome_ = true; // the home folder is still to be selected
    bool highlighting_ = false; // the list follows the shown file
};

// The program's one picker, made when first reached.
extern frame::MadeOnUse<TImageForm> ImageForm;
