#pragma once

#include "common/side.h"
#include "trainer/pairindex.h"
#include "widgets/forms.h"

#include <QString>

#include <memory>

// The trainer's windows live in a namespace of their own, as the editor's do (editor/Unit1.h).
namespace Trainer {

namespace Ui {
class TForm1;
}
class TForm2;

// The selection window: names and loads a dictionary and starts a drill. It holds the
// loaded dictionary for the whole drill in its lists and its word count label, and offers
// the drill what it reads of them.
//
// Its controls (Unit1.ui), by the names the old program gave them:
//   Label1        the heading "Výběr slovníku"
//   Label2, Edit1 "Název:" and the dictionary's name, "lekce1" at first
//   Button1       "Nahrát slovník": loads the dictionary of that name (Button1Click)
//   GroupBox1     "Slovník", the loaded dictionary:
//     Label3, ListBox1  the first language's name and its words
//     Label4, ListBox2  the second language's name and its words
//     Label5, Label6    "Počet slov ve slovníku:" and the word count
//   GroupBox2     "Způsob učení": RadioButton1 "Rychlé učení", RadioButton2 "Zkoušení"
//                 (disabled: nothing enables it)
//   Button2       "Spustit zkoušení": opens the quick-learning window (Button2Click)
class TForm1 : public Widgets::MainForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void setQuickLearningWindow(TForm2 *form2) { m_form2 = form2; }

    // The word count n, as the count label shows it.
    int wordCount() const;
    // Entries of the first word list, its terminator included.
    qsizetype entryCount() const;
    // Entry `index` of that side's word list; throws Widgets::ListIndexError if there is
    // none.
    QString word(Side side, qsizetype index) const;
    // Whether some pair holds `word` on that side and `translation` on the other.
    bool isPair(Side side, const QString &word, const QString &translation) const;

    // Back from a drill: another dictionary can be named and loaded.
    void enableLoading();

private:
    void Button1Click();
    void Button2Click();
    void indexLoadedPairs() noexcept;

    std::unique_ptr<Ui::TForm1> ui;
    TForm2 *m_form2 = nullptr;
    PairIndex m_pairs; // of the two lists, rebuilt with every load
};

} // namespace Trainer
