#include "trainer/Unit1.h"
#include "trainer/Unit2.h"
#include "widgets/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (!Widgets::startProgram(Widgets::Program::Trainer, QCoreApplication::arguments()))
        return 1;

    // The selection window is the main window; the quick-learning window starts hidden.
    Trainer::TForm1 Form1;
    Trainer::TForm2 Form2(Form1);
    Form1.setQuickLearningWindow(&Form2);

    Form1.show();
    return application.exec();
}
