#include "editor/Unit2.h"
#include "ui_Unit2.h"

#include "common/dictionaryfile.h"
#include "common/saverules.h"
#include "common/texts.h"
#include "widgets/application.h"
#include "widgets/edition.h"
#include "widgets/memo.h"
#include "widgets/waitcursor.h"
#include "widgets/window.h"

#include <algorithm>
#include <utility>

namespace Editor {

namespace {
// Selects what saving refused in its field and gives that field the focus.
void showOffence(Ui::TForm2 &ui, const SaveRules::Offence &offence)
{
    const int position = int(offence.position);
    const int length = int(offence.length);
    switch (offence.field) {
    case SaveRules::Field::FirstLanguage:
    case SaveRules::Field::SecondLanguage: {
        QLineEdit *language =
            offence.field == SaveRules::Field::FirstLanguage ? ui.Edit2 : ui.Edit3;
        language->setFocus();
        language->setSelection(position, length);
        break;
    }
    case SaveRules::Field::FirstWords:
    case SaveRules::Field::SecondWords: {
        QPlainTextEdit *words = offence.field == SaveRules::Field::FirstWords ? ui.memo1 : ui.Memo2;
        words->setFocus();
        Widgets::selectInMemo(words, int(offence.line), position, length);
        break;
    }
    }
}

// Reads one block of the file into `memo`, one word a line, and tells how many words it had.
qsizetype readBlock(DictionaryReader &file, QPlainTextEdit *memo)
{
    Widgets::MemoAppender appender(memo);
    qsizetype words = 0;
    file.readBlock([&](QString word) {
        appender.append(std::move(word));
        ++words;
    });
    appender.finish();
    return words;
}
} // namespace

TForm2::TForm2(QWidget *parent)
    : Widgets::SecondaryForm(parent)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    Widgets::setupFixedWindow(this, Widgets::TitleButtons::None);
    Widgets::setupWordBox(ui->memo1);
    Widgets::setupWordBox(ui->Memo2);
    connect(ui->Button1, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm2::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm2::Button2Click));
}

TForm2::~TForm2() = default;

void TForm2::clearFields()
{
    m_openedWords[0] = m_openedWords[1] = -1;
    ui->Edit1->clear();
    ui->Edit2->clear();
    ui->Edit3->clear();
    ui->memo1->clear();
    ui->Memo2->clear();
}

void TForm2::showInFront()
{
    present(ui->Edit1);
}

void TForm2::openDictionary(const QString &name)
{
    showInFront();
    ui->Edit1->setText(name);
    const Widgets::WaitCursor wait;
    DictionaryReader file(dictionaryPath(name));
    try {
        ui->Edit2->setText(file.readLine());
        const qsizetype firstWords = readBlock(file, ui->memo1);
        ui->Edit3->setText(file.readLine());
        const qsizetype secondWords = readBlock(file, ui->Memo2);
        file.close();
        m_openedWords[0] = firstWords;
        m_openedWords[1] = secondWords;
        // From here, any edit of a box marks it.
        ui->memo1->document()->setModified(false);
        ui->Memo2->document()->setModified(false);
    } catch (...) {
        // Half a dictionary must never be saved over its file.
        clearFields();
        hide();
        throw;
    }
}

// Save ("Uložit")
void TForm2::Button1Click()
{
    const QString name = ui->Edit1->text();
    const QString firstLanguage = ui->Edit2->text();
    const QString secondLanguage = ui->Edit3->text();
    bool missing = false;
    if (name.isEmpty()) {
        Widgets::showMessage(Texts::noDictionaryName());
        missing = true;
    }
    if (firstLanguage.isEmpty()) {
        Widgets::showMessage(QStringLiteral("Nezadán první název jazyka!"));
        missing = true;
    }
    if (secondLanguage.isEmpty()) {
        Widgets::showMessage(QStringLiteral("Nezadán druhý název jazyka!"));
        missing = true;
    }
    if (missing) {
        // Where the first missing text is to be typed, not on "Uložit".
        for (QLineEdit *field : {ui->Edit1, ui->Edit2, ui->Edit3}) {
            if (field->text().isEmpty()) {
                field->setFocus();
                break;
            }
        }
        return;
    }

    // A dictionary opened and saved comes back as it was.
    const auto [firstWords, secondWords] = SaveRules::wordsToSave(
        Widgets::memoLines(ui->memo1), wordsAsOpened(ui->memo1, Side::First),
        Widgets::memoLines(ui->Memo2), wordsAsOpened(ui->Memo2, Side::Second));
    // Text that the file would not give back as typed is refused before anything is
    // written. The name is a file name, not file content, and may hold any character.
    const std::optional<SaveRules::Offence> offence =
        SaveRules::firstOffence({firstLanguage, firstWords, secondLanguage, secondWords});
    if (offence) {
        Widgets::showMessage(offence->message());
        showOffence(*ui, *offence);
        return;
    }

    const QString path = dictionaryPath(name);
    {
        const Widgets::WaitCursor wait;
        // The old dictionary is replaced only when the new one is complete.
        DictionaryWriter file(path);
        file.writeBlock(firstLanguage, firstWords);
        file.writeBlock(secondLanguage, secondWords);
        file.close();
        hide();
    }
    // Confirmed only once the save is kept (in the browser: in its storage).
    Widgets::Edition::afterKeeping({path}, [name] {
        Widgets::showMessage(QStringLiteral("Slovník s názvem: ") + name +
                             QStringLiteral(" byl úspěšně uložen."));
    });
}

// How many words the box was opened with, while it holds them unchanged; else -1.
qsizetype TForm2::wordsAsOpened(const QPlainTextEdit *memo, Side side) const
{
    const qsizetype opened = m_openedWords[indexOf(side)];
    const bool unchanged = opened >= 0 && !memo->document()->isModified() &&
                           memo->document()->blockCount() == std::max<qsizetype>(opened, 1);
    return unchanged ? opened : -1;
}

// Cancel ("Zrušit"): the fields keep their contents until the next OK clears them.
void TForm2::Button2Click()
{
    hide();
}

} // namespace Editor
