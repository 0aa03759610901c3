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
//
// Its controls (Unit2.ui), by the names the old program gave them:
//   Label1, Edit1  "Název slovníku:" and the dictionary's name
//   Label2, Edit2  "První jazyk:" and the first language's name; memo1 its words
//   Label3, Edit3  "Druhý jazyk:" and the second language's name; Memo2 its words
//   Button1        "Uložit": saves the dictionary (Button1Click)
//   Button2        "Zrušit": closes the window unsaved (Button2Click)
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
