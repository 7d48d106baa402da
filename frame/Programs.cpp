// The Preview toolbar: the page in a browser, the outside programs that
// the author sets up, and Tovrix with the author's folder.

#include "frame/ExternalPrograms.h"
#include "frame/MDIFrame.h"
#include "frame/Preview.h"
#include "frame/Registryset.h"
#include "editor/SyntaxMemo.h"
#include "platform/Application.h"
#include "platform/ModalDialog.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using platform::Ui;

void TFrameForm::RunExternalProgram(int kind, const QStringList& arguments) {
    if (kind < 1 || kind > preview::kKindCount)
        return;
    QString program;
    {
        platform::Registry reg;
        if (reg.openKey(quilkeys::path(quilkeys::kExternalFiles), false))
            program = reg.readString(QLatin1String(preview::kKinds[kind - 1].value));
    }
    if (program.isEmpty()) {
        const platform::WindowWatch watch(this);
        Ui::instance().showMessage(preview::missingProgramMessage(kind));
        if (!watch.gone())
            ExternalPrograms1Click();
        return;
    }
    // One argument each, whatever blanks they hold; a failure is reported.
    platform::Shell::instance().startProgram(program, arguments, QDir::rootPath());
}

// The path of the preview file written from the current document; nothing
// without a document, or after telling why it was not written.
std::optional<QString> TFrameForm::writePreview() {
    if (!documentOpen() || (ProjectFile.isEmpty() && Editor->path().isEmpty()))
        return std::nullopt;
    const QString path = preview::previewPath(ProjectFile, Editor->path());
    QString error;
    switch (preview::writePreviewFile(path, Editor->fileBytes(), &error)) {
    case preview::Written::Done:
        return path;
    case preview::Written::AuthorsFile:
        Ui::instance().showMessage(preview::authorsFileMessage(path));
        break;
    case preview::Written::Failed:
        platform::Application::reportException(error);
        break;
    }
    return std::nullopt;
}

void TFrameForm::DefaultBrowser1Click() {
    if (const std::optional<QString> path = writePreview())
        platform::Shell::instance().openDocument(*path);
}

void TFrameForm::PreviewInBrowser(int n) {
    if (const std::optional<QString> path = writePreview())
        RunExternalProgram(n, {*path});
}

// There is no web-browser control here, so the preview is the default
// browser's.
void TFrameForm::TbDefBClick() {
    DefaultBrowser1Click();
}

void TFrameForm::TbImageClick() {
    ShowImagePicker();
}

void TFrameForm::ImageSoftware1Click() {
    RunExternalProgram(4, {});
}

void TFrameForm::FTPSoftware1Click() {
    RunExternalProgram(5, {});
}

void TFrameForm::ExternalPrograms1Click() {
    platform::ModalDialog<TFormEx>(this).run();
}

void TFrameForm::InternalFTP1Click() {
    InternalFTP(QCoreApplication::applicationDirPath());
}

void TFrameForm::InternalFTP(const QString& programFolder) {
    const QString program = platform::joinPath(programFolder, QStringLiteral("tovrix"));
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        Ui::instance().beep();
        Ui::instance().showMessage(preview::kTovrixMissing);
        return;
    }
    {
        platform::Registry reg;
        if (!reg.openKey(preview::kTovrixSettingsKey, true)
            || !reg.writeString(preview::kTovrixPathValue, SelectedFolder()))
            platform::Application::reportException(
                QStringLiteral("The folder for Tovrix could not be saved to the settings file %1.")
                    .arg(platform::Registry::fileForKey(preview::kTovrixSettingsKey)));
    }
    platform::Shell::instance().startProgram(program, {}, QDir::rootPath());
}
