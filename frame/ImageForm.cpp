#include "frame/ImageForm.h"

#include "frame/BusyCursor.h"
#include "services/QuilHelp.h"
#include "frame/Registryset.h"
#include "platform/Named.h"
#include "platform/Placement.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"

#include "platform/Application.h"
#include "platform/BackgroundWork.h"
#include "platform/ElidedLabel.h"
#include "platform/Jpeg.h"
#include "platform/ModalDialog.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"
#include "platform/VisibleText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

frame::MadeOnUse<TImageForm> ImageForm;

namespace imagepicker {

QRect previewGeometry(QSize picture, QSize panel)
{
    const qint64 w = picture.width(), h = picture.height();
    const qint64 pw = panel.width(), ph = panel.height();
    if (w <= 0 || h <= 0)
        return {};
    qint64 sw = w, sh = h;
    if (w > pw || h > ph) {
        // Compare the ratios pw/w and ph/h without rounding; the limiting
        // side fills the panel exactly.
        if (pw * h <= ph * w) {
            sw = pw;
            sh = std::max<qint64>(1, h * pw / w);
        } else {
            sh = ph;
            sw = std::max<qint64>(1, w * ph / h);
        }
    }
    return QRect(int(pw / 2 - sw / 2), int(ph / 2 - sh / 2), int(sw), int(sh));
}

bool openPicture(const QString& path, PictureFile& file)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    static const char* const formats[] = {"jpg", "jpeg", "gif", "bmp", "ico"};
    if (std::none_of(std::begin(formats), std::end(formats), [&ext](const char* f) { return ext == QLatin1String(f); }))
        return false;
    file.path = path;
    file.format = ext == QLatin1String("jpg") ? QByteArray("jpeg") : ext.toLatin1();
    if (file.format == "jpeg") {
        if (!platform::readJpegFileSize(path, file.size))
            return false;
    } else {
        // The extension decides, as in the file list's filter: a file that
        // is not of its kind is refused, not guessed at.
        QImageReader reader(path, file.format);
        reader.setAutoDetectImageFormat(false);
        file.size = reader.size();
    }
    return !file.size.isEmpty();
}

bool decodePicture(const PictureFile& file, QSize shown, QImage& picture, const std::atomic<bool>* stop)
{
    QImage decoded;
    if (file.format == "jpeg") {
        QByteArray bytes;
        QSize size;
        if (!platform::readFileBytes(file.path, bytes)
            || !platform::decodeJpegPreview(bytes, kPanelSize, decoded, size, nullptr, stop))
            return false;
    } else {
        QImageReader reader(file.path, file.format);
        reader.setAutoDetectImageFormat(false);
        if (!reader.read(&decoded))
            return false;
    }
    if (decoded.isNull())
        return false;
    picture = decoded.size() == shown ? decoded
                                      : decoded.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

struct PictureDecoding::Job {
    std::atomic<bool> stop{false};
    std::unique_ptr<platform::BackgroundWork> thread;
};

PictureDecoding::PictureDecoding(std::function<void(const QImage&)> done) : done_(std::move(done)) {}

PictureDecoding::~PictureDecoding()
{
    for (auto& [id, job] : jobs_)
        job->stop = true;
    jobs_.clear(); // each waits for its thread
}

void PictureDecoding::start(PictureFile file, QSize shown)
{
    stop();
    const quint64 id = ++newest_;
    auto job = std::make_unique<Job>();
    const std::atomic<bool>* halt = &job->stop;
    job->thread = std::make_unique<platform::BackgroundWork>([this, id, halt, file = std::move(file), shown] {
        QImage picture;
        if (!decodePicture(file, shown, picture, halt))
            picture = QImage();
        QMetaObject::invokeMethod(this, [this, id, picture] { finished(id, picture); }, Qt::QueuedConnection);
    });
    jobs_.emplace(id, std::move(job));
    pending_ = true;
}

void PictureDecoding::stop()
{
    for (auto& [id, job] : jobs_)
        job->stop = true;
    pending_ = false;
}

void PictureDecoding::finished(quint64 id, const QImage& picture)
{
    // The thread has handed its picture over and ends at once.
    jobs_.erase(id);
    if (id != newest_ || !pending_)
        return;
    pending_ = false;
    done_(picture);
}

Results afterOk(const Results& before, const OkInput& input)
{
    if (input.name.isEmpty())
        return afterCancel(before);
    return Results{
        input.projectOpen ? QStringLiteral("images/") + input.name : input.name,
        platform::joinPath(input.folder, input.name),
        input.height,
        input.width,
    };
}

Results afterCancel(const Results& before)
{
    return Results{QString(), QString(), before.height, before.width};
}

} // namespace imagepicker

namespace {

const QString kLastImage = QStringLiteral("LastImage");

struct Filter {
    const char* text;
    const char* mask;
};
const Filter kFilters[] = {
    {"All Image Files", "*.gif;*.jpg;*.bmp;*.ico"},
    {"GIF Files(*.gif)", "*.gif"},
    {"JPG Files (*.jpg)", "*.jpg"},
    {"Bitmap Files (*.bmp)", "*.bmp"},
    {"Icon Files(*.ico)", "*.ico"},
};

// The width at which box shows a text as wide as sample whole, inside its
// frame and margins.
int widthShowing(const QLineEdit& box, const QString& sample)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QMargins margins = box.textMargins();
    // QLineEdit keeps 2 pixels free on either side of its text.
    const QSize text(box.fontMetrics().horizontalAdvance(sample) + 4 + margins.left() + margins.right(),
                     box.fontMetrics().height());
    return box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &box).width();
}

} // namespace

QString TNameBox::shownText() const
{
    if (hasFocus())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea().width());
}

// Where QLineEdit draws its text.
QRect TNameBox::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QMargins margins = textMargins();
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .adjusted(margins.left() + 2, margins.top(), -margins.right() - 2, -margins.bottom());
}

void TNameBox::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

TImageForm::TImageForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ImageForm"));
    setWindowTitle(QStringLiteral("Image Preview"));

    Filter1 = named(new QComboBox(this), "Filter1");
    for (const Filter& f : kFilters)
        Filter1->addItem(QLatin1String(f.text), QLatin1String(f.mask));

    files_ = new FolderFiles(QDir::Files, {}, this);

    PTSplitter1 = named(new QSplitter(Qt::Vertical, this), "PTSplitter1");
    Dir1 = named(new ShellFolderTree, "Dir1");
    File1 = named(new QListView, "File1");
    File1->setModel(files_);
    File1->setItemDelegate(new platform::VisibleTextDelegate(File1));
    File1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PTSplitter1->addWidget(Dir1);
    PTSplitter1->addWidget(File1);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedSize(imagepicker::kPanelSize);
    Image1 = named(new QLabel(Panel1), "Image1");
    clearPreview();

    Editname = named(new TNameBox(this), "Editname");
    Editwidth = named(new QLineEdit(this), "Editwidth");
    Editheight = named(new QLineEdit(this), "Editheight");
    // Each box as wide as its text needs at the font in use: a picture's
    // name of 18 letters (as at the designed size), a side of five digits.
    Editname->setMinimumWidth(widthShowing(*Editname, QString(18, QLatin1Char('n'))));
    Editwidth->setFixedWidth(widthShowing(*Editwidth, QStringLiteral("99999")));
    Editheight->setFixedWidth(widthShowing(*Editheight, QStringLiteral("99999")));
    const OkCancelHelp made =
        okCancelHelp(this, QStringLiteral("&OK"), {.ok = "ButtonOK", .cancel = "ButtonCancel", .help = "ButtonHelp"});
    ButtonOK = made.ok;
    ButtonCancel = made.cancel;
    ButtonHelp = made.help;
    // Buttons as narrow as their captions leave the name box room for a
    // name.
    for (QPushButton* button : {ButtonOK, ButtonCancel, ButtonHelp}) {
        const QString caption = button->text().remove(QLatin1Char('&'));
        button->setMaximumWidth(button->fontMetrics().horizontalAdvance(caption) + 24);
    }

    Stat1 = named(new QStatusBar(this), "Stat1");
    Stat1->setSizeGripEnabled(false);
    // Two panels side by side: the size keeps the width its text needs, the
    // path takes what is left, cut in its middle where it is longer, whole
    // in its tooltip.
    statPath_ = named(new platform::ElidedLabel(Stat1), "Stat1Path");
    statSize_ = named(new QLabel(Stat1), "Stat1Size");
    statSize_->setTextFormat(Qt::PlainText);
    for (QLabel* panel : {statPath_, statSize_})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Stat1->addWidget(statPath_, 1);
    Stat1->addWidget(statSize_);

    auto* browse = new QVBoxLayout;
    browse->addWidget(Filter1);
    browse->addWidget(PTSplitter1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(browse, 1);
    top->addWidget(Panel1);
    auto* boxes = new QHBoxLayout;
    const auto labelled = [&](const char* text, QLineEdit* edit) {
        auto* label = new QLabel(QLatin1String(text), this);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(edit);
        boxes->addWidget(label);
        boxes->addWidget(edit);
    };
    labelled("Filename:", Editname);
    boxes->setStretchFactor(Editname, 1);
    labelled("Width:", Editwidth);
    labelled("Height:", Editheight);
    boxes->addWidget(ButtonOK);
    boxes->addWidget(ButtonCancel);
    boxes->addWidget(ButtonHelp);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(4, 4, 4, 0);
    form->addLayout(top, 1);
    form->addLayout(boxes);
    form->addWidget(Stat1);
    platform::fixDesignedSize(*this, {592, 413});
    // Shown again and again, wherever the author last left it.
    platform::centreOnScreen(*this);

    connect(ButtonOK, &QPushButton::clicked, this, &TImageForm::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TImageForm::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, &TImageForm::ButtonHelpClick);
    connect(Filter1, &QComboBox::currentIndexChanged, this, &TImageForm::Filter1Change);
    connect(File1, &QListView::clicked, this, &TImageForm::File1Click);
    // The highlight moved by the keys shows its file as a click does; a
    // click shows it once, when the button comes up.
    connect(File1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!highlighting_ && QGuiApplication::mouseButtons() == Qt::NoButton)
            File1Click();
    });
    connect(Dir1, &ShellFolderTree::folderChanged, this, &TImageForm::Dir1Change);

    Filter1Change();
}

TImageForm::~TImageForm()
{
    if (ImageForm.ifMade() == this)
        ImageForm = nullptr;
}

void TImageForm::LoadImageA(const QString& path)
{
    bool shown;
    {
        const BusyCursor busy; // while the file and its header are read
        shown = showPicture(path);
    }
    if (QFileInfo(path).isFile())
        highlightInList(path);
    if (!shown)
        fileError();
}

void TImageForm::fileError()
{
    platform::Ui::instance().messageBox(
        QStringLiteral("File Error"),
        QStringLiteral("The file trying to load is either an invalid image file, or no longer exists"),
        platform::Ui::Icon::Warning, platform::Ui::Ok);
}

// False when the file is missing (everything left as it was) or is not a
// picture (the preview is left empty, the boxes as they were). Else the
// boxes show the picture's name and size, and the picture follows once it
// is decoded.
bool TImageForm::showPicture(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    decoding_.stop();
    okWhenDecoded_ = false; // an OK pressed for the picture before this one
    Panel1->unsetCursor();
    clearPreview();
    imagepicker::PictureFile picture;
    if (!imagepicker::openPicture(path, picture))
        return false;

    beforePicture_ = shown();
    const QRect place = imagepicker::previewGeometry(picture.size);
    Image1->setGeometry(place);
    Editwidth->setText(QString::number(picture.size.width()));
    Editheight->setText(QString::number(picture.size.height()));
    Editname->setText(file.fileName());
    statPath_->setText(QStringLiteral("File Path: ") + path);
    statSize_->setText(QStringLiteral("File Size: ") + QString::number(file.size())
                       + QStringLiteral(" bytes"));
    Panel1->setCursor(Qt::BusyCursor);
    decoding_.start(std::move(picture), place.size());
    return true;
}

void TImageForm::pictureDecoded(const QImage& picture)
{
    Panel1->unsetCursor();
    const bool ok = std::exchange(okWhenDecoded_, false);
    if (picture.isNull()) {
        // Not taken, even when OK was pressed for it.
        clearPreview();
        setShown(beforePicture_);
        fileError();
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
    if (ok)
        ButtonOKClick();
}

TImageForm::Shown TImageForm::shown() const
{
    return {Editname->text(), Editwidth->text(), Editheight->text(), statPath_->text(), statSize_->text()};
}

void TImageForm::setShown(const Shown& shown)
{
    Editname->setText(shown.name);
    Editwidth->setText(shown.width);
    Editheight->setText(shown.height);
    statPath_->setText(shown.path);
    statSize_->setText(shown.size);
}

// The list highlights the file shown, or nothing when it does not list it.
void TImageForm::highlightInList(const QString& path)
{
    const QModelIndex entry = files_->indexOf(path);
    highlighting_ = true;
    if (entry.isValid()) {
        File1->setCurrentIndex(entry);
        File1->scrollTo(entry);
    } else {
        File1->selectionModel()->clear();
    }
    highlighting_ = false;
}

void TImageForm::clearPreview()
{
    Image1->clear();
    Image1->setGeometry(0, 0, 0, 0);
}

// The form opens at the home folder. A hidden form need not read it: the
// tree reads it when the form is first shown or asked about a folder.
void TImageForm::openAtHome()
{
    if (!atHome_)
        return;
    atHome_ = false;
    Dir1->selectFolder(QDir::homePath());
}

void TImageForm::SelectFolder(const QString& folder)
{
    openAtHome();
    Dir1->selectFolder(folder);
}

QString TImageForm::SelectedFolder() const
{
    const_cast<TImageForm*>(this)->openAtHome();
    return Dir1->selectedFolder();
}

void TImageForm::ShowPreview(const QString& path)
{
    SelectFolder(QFileInfo(path).path());
    const platform::WindowWatch watch(this);
    LoadImageA(path); // may say that the file is no picture
    if (watch.gone())
        return;
    QCoreApplication::processEvents(); // paint the picture before the form shows
    ViewOnly = 1;
    platform::Ui::instance().execDialog(*this);
}

void TImageForm::FormShow()
{
    if (ViewOnly != 1) {
        platform::Registry registry;
        if (registry.openKey(quilkeys::path(quilkeys::kSettings), false) && registry.valueExists(kLastImage)) {
            const QString last = registry.readString(kLastImage);
            const QString folder = QFileInfo(last).path();
            if (!last.isEmpty() && QFileInfo(folder).isDir()) {
                SelectFolder(folder);
                const platform::WindowWatch watch(this);
                LoadImageA(last);
                if (watch.gone())
                    return;
            }
        }
    }
    ImageRef.clear();
    ImagePath.clear();
    Filter1Change();
}

void TImageForm::ButtonOKClick()
{
    // OK takes the picture's outcome: one still being decoded is waited
    // for, and one that fails is not taken.
    if (decoding_.pending()) {
        okWhenDecoded_ = true;
        return;
    }
    const QString project = projectFile ? projectFile() : QString();
    setResults(imagepicker::afterOk(results(), {SelectedFolder(), Editname->text(),
                                                Editwidth->text(), Editheight->text(),
                                                !project.isEmpty()}));
    if (!ImagePath.isEmpty()) {
        platform::Registry registry;
        if (registry.openKey(quilkeys::path(quilkeys::kSettings), true))
            registry.writeString(kLastImage, ImagePath);
    }
    // Callers tell OK from Cancel by ImagePath, never by the result.
    done(QDialog::Rejected);
}

void TImageForm::reject()
{
    setResults(imagepicker::afterCancel(results()));
    QDialog::reject();
}

void TImageForm::ButtonHelpClick()
{
    ShowHelpTopic(QStringLiteral("IDH_imgpreview"));
}

void TImageForm::Filter1Change()
{
    files_->setNameFilters(Filter1->currentData().toString().split(QLatin1Char(';')));
}

void TImageForm::File1Click()
{
    const QModelIndex index = File1->currentIndex();
    if (!index.isValid())
        return;
    const QString path = files_->filePath(index);
    if (QFileInfo(path).isFile())
        LoadImageA(path);
}

void TImageForm::Dir1Change()
{
    files_->showFolder(*File1, SelectedFolder());
}

void TImageForm::showEvent(QShowEvent* event)
{
    openAtHome();
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TImageForm::hideEvent(QHideEvent* event)
{
    ViewOnly = 0;
    // Nobody sees a picture still coming.
    decoding_.stop();
    okWhenDecoded_ = false;
    Panel1->unsetCursor();
    QDialog::hideEvent(event);
}

void TImageForm::closeEvent(QCloseEvent* event)
{
    ViewOnly = 0;
    QDialog::closeEvent(event);
}

imagepicker::Results TImageForm::results() const
{
    return {ImageRef, ImagePath, ImageHeight, ImageWidth};
}

void TImageForm::setResults(const imagepicker::Results& r)
{
    ImageRef = r.ref;
    ImagePath = r.path;
    ImageHeight = r.height;
    ImageWidth = r.width;
}
