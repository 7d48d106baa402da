#pragma once

#include "jswiz/ScriptWizard.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jswiz {

struct BrowserAnswers {
    enum class Mode { Store, ByBrowser, ByVersion };
    // The browser's properties, in the script's order.
    enum Property { Name, CodeName, Version, Language, Agent, Platform, PropertyCount };
    Mode mode = Mode::Store;
    std::array<bool, PropertyCount> stored{};       // check marks (store mode)
    std::array<QString, PropertyCount> variables;   // as typed
    QString minimum = QStringLiteral("4");          // version, as typed
    std::array<QString, 3> urls;                    // Netscape or new enough, Internet Explorer, the rest
    QString function;
};

// What the author is told about a missing entry; "" when nothing is missing.
QString missingBrowserEntry(const BrowserAnswers& answers);
// The function that stores the properties or redirects, run with the page.
ScriptOutput buildBrowserScript(const BrowserAnswers& answers);

} // namespace jswiz

// The Browser Checking Wizard: stores properties of the reader's browser
// in variables, or sends the reader on by browser or by version.
class TFormBrowserWiz : public jswiz::ScriptWizard {
    Q_OBJECT
public:
    explicit TFormBrowserWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioStore;
    QRadioButton* RadioDirect;
    QRadioButton* RadioVersion;
    QLineEdit* EditNumber;
    QCheckBox* CheckName;
    QLineEdit* EditName;
    QCheckBox* CheckCode;
    QLineEdit* EditCode;
    QCheckBox* CheckVersion;
    QLineEdit* EditVersion;
    QCheckBox* CheckLang;
    QLineEdit* EditLang;
    QCheckBox* CheckAgent;
    QLineEdit* EditAgent;
    QCheckBox* CheckPlat;
    QLineEdit* EditPlat;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QComboBox* ComboURL2;
    QPushButton* ButBrowse2;
    QComboBox* ComboURL3;
    QPushButton* ButBrowse3;
    QLineEdit* EditFunction;

    jswiz::BrowserAnswers answers() const;

protected:
    void SetControls() override;
    void FinishBClick() override;
    void FormClose() override;

private:
    std::array<QCheckBox*, jswiz::BrowserAnswers::PropertyCount> checks() const;
    std::array<QLineEdit*, jswiz::BrowserAnswers::PropertyCount> variableBoxes() const;
};
