#pragma once

#include "common/side.h"
#include "widgets/forms.h"

#include <functional>
#include <memory>
#include <random>

class LearnedList;
class QShowEvent;
class QTimer;

namespace Trainer {

namespace Ui {
class TForm2;
}
class TForm1;

// The quick-learning window: drills the dictionary that the selection window holds.
//
// Its controls (Unit2.ui), by the names the old program gave them:
//   Button2 "START", Button4 "STOP", Button1 "Ukončit" (Button2Click, Button4Click, Button1Click)
//   Label1, Label2  "Slovo:" and the word asked
//   Label3, Edit1   "Překlad :" and the learner's answer; Button3 "OK" judges it (Button3Click)
//   Label17         the verdict: "Správně", "Špatně" or "Nepřeloženo", in its colour
//   GroupBox1       "Statistika", each caption with its counter:
//     Label4, Label8    right answers          Label5, Label9    wrong answers
//     Label6, Label10   empty answers          Label7, Label11   all answers
//     Label13, Label14  the seconds spent      Label15, Label16  the knowledge in per cent
//     Label12, ListBox1  the wrong and empty answers with their corrections
//   Label18, ListBox2  the learned words
//   Label19         the search flag of the draw of the next word (below the client area,
//                   never seen)
//   Timer1          the clock, once a second while the drill runs (Timer1Timer)
class TForm2 : public Widgets::SecondaryForm
{
    Q_OBJECT

public:
    explicit TForm2(TForm1 &form1, QWidget *parent = nullptr);
    ~TForm2() override;

    // The drill's random choices: an integer uniform in 0 ... bound - 1. Replaceable so
    // that a test knows which word is drawn; an empty chooser restores the generator.
    using Chooser = std::function<int(int bound)>;
    void setChooser(Chooser chooser);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Timer1Timer();

    void drawWord();
    void pickWord();
    QString drawnWord() const;
    void drawNextWord(int wordCount, qsizetype entries);
    bool pickUnlearnedWord(int wordCount, qsizetype limit);
    void showDrawnWord();
    void showWord(const QString &word);
    QString knowledge() const;
    QString statistics() const;

    std::unique_ptr<Ui::TForm2> ui;
    TForm1 &m_form1;
    QTimer *Timer1;
    std::unique_ptr<LearnedList> m_learned;

    // The drill's state beside its controls, kept for the whole run.
    int m_drawnIndex = 0;
    Side m_askedSide = Side::First; // the list of the word asked
    int m_seconds = 0;

    std::mt19937 m_generator;
    Chooser m_chooser;
};

} // namespace Trainer
