#pragma once

#include "wizard/WizardFrame.h"

#include <QString>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace htmlwiz {

// Each tag that is wanted, with its content as typed.
struct MetaAnswers {
    struct Refresh {
        QString delay, url;
    };
    std::optional<QString> expires;
    std::optional<QString> keywords;
    std::optional<Refresh> refresh;
    std::optional<QString> description; // line breaks stay in the value
    std::optional<QString> author;
};

// One META line (CR LF) per wanted tag, in the order Expires, Keywords,
// Refresh, Description, Author; "" when none is wanted.
QString buildMetaTags(const MetaAnswers& answers);

} // namespace htmlwiz

// The Meta Tag Wizard: up to five META tags before the page's TITLE.
class TFormMetaWiz : public wizard::WizardFrame {
    Q_OBJECT
public:
    explicit TFormMetaWiz(EditorServices& editor, QWidget* parent = nullptr);

    QCheckBox* CheckExp;
    QLineEdit* EditExp;
    QCheckBox* CheckKey;
    QLineEdit* EditKey;
    QCheckBox* CheckDelay;
    QLineEdit* EditDelay;
    QLineEdit* EditURL;
    QCheckBox* CheckDesc;
    QPlainTextEdit* MemoDesc;
    QCheckBox* CheckAuthor;
    QLineEdit* EditAuthor;

    htmlwiz::MetaAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;
};
