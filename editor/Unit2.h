#pragma once

#include "common/side.h"
#include "widgets/forms.h"

#include <QString>

#include <memory>

class QPlainTextEdit;

namespace Editor {

namespace Ui {
class TForm2;
}

// The editing window: a dictionary as its name, two language names and two word boxes
// with one word per line, saved as a dictionary file.
class TForm2 : public Widgets::SecondaryForm
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // Empties the name, both language names and both word boxes.
    void clearFields();

    // Shows the window in front, with the focus in the name field, however it was left.
    void showInFront();

    // Shows the window in front with the named dictionary read from its file. The name is shown
    // first, so a file that cannot be opened leaves the window showing the name alone; a
    // file that fails later leaves the window empty and hidden.
    void openDictionary(const QString &name);

private:
    void Button1Click();
    void Button2Click();
    qsizetype wordsAsOpened(const QPlainTextEdit *memo, Side side) const;

    std::unique_ptr<Ui::TForm2> ui;
    // How many words each box was filled with by the last opening; -1 for boxes cleared.
    qsizetype m_openedWords[2] = {-1, -1};
};

} // namespace Editor
