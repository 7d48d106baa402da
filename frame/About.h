#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The maker's details shown by the About box and opened by the Help menu.
namespace maker {
inline const QString kName = QStringLiteral("Olvendra");
inline const QString kWebSite = QStringLiteral("https://www.example.com/");
inline const QString kNotice = QStringLiteral("Copyright \u00a9 1997-2000 Olvendra");
inline const QString kStreet = QStringLiteral("1 Example Street");
inline const QString kTown = QStringLiteral("Example Town, EX 00000");
} // namespace maker

// "3.1" -> "3.1.0.0": a version always shows all four numbers.
QString fourPartVersion(const QString& version);

// The About box: the program's banner, version and maker.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    QLabel* AboutImg = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LabelA = nullptr;
    QLabel* LabelV = nullptr;
    QLabel* LabelC = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* Button1 = nullptr;
};
